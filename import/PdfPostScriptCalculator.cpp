/*
 * Turns the text of a braced program into one flat instruction vector and executes it on a small
 * typed operand stack. Compile hands the text to compileBlock, which recurses for nested blocks
 * and turns conditionals into relative jumps. Run reads the finished m_program, handles the two
 * jumps itself and passes other instructions to Machine::step, which sorts them into unary, binary
 * and stack work. Stacked values carry their type, because the operators treat integers, reals and
 * booleans differently. A failure is a false that travels up to the caller, and the stack is not
 * restored.
 */
#include "PdfPostScriptCalculator.h"

#include "ImportLimits.h"
#include "PdfNumberText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Op = PdfPostScriptCalculator::Op;
using Instruction = PdfPostScriptCalculator::Instruction;

const QHash<QByteArray, Op>& operators()
{
    static const QHash<QByteArray, Op> table {
        { "abs", Op::Abs }, { "add", Op::Add }, { "atan", Op::Atan }, { "ceiling", Op::Ceiling },
        { "cos", Op::Cos }, { "cvi", Op::Cvi }, { "cvr", Op::Cvr }, { "div", Op::Div }, { "exp", Op::Exp },
        { "floor", Op::Floor }, { "idiv", Op::Idiv }, { "ln", Op::Ln }, { "log", Op::Log }, { "mod", Op::Mod },
        { "mul", Op::Mul }, { "neg", Op::Neg }, { "round", Op::Round }, { "sin", Op::Sin }, { "sqrt", Op::Sqrt },
        { "sub", Op::Sub }, { "truncate", Op::Truncate }, { "and", Op::And }, { "bitshift", Op::Bitshift },
        { "eq", Op::Eq }, { "ge", Op::Ge }, { "gt", Op::Gt }, { "le", Op::Le }, { "lt", Op::Lt }, { "ne", Op::Ne },
        { "not", Op::Not }, { "or", Op::Or }, { "xor", Op::Xor }, { "copy", Op::Copy }, { "dup", Op::Dup },
        { "exch", Op::Exch }, { "index", Op::Index }, { "pop", Op::Pop }, { "roll", Op::Roll },
    };
    return table;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return isSpace(c) || c == '{' || c == '}' || c == '%';
}

// Leaves at on the first character of a token or brace, or at text.size(), so callers test the
// bound before reading. A comment stops before its line end, which the next round takes as white
// space.
void skipSpaceAndComments(const QByteArray& text, int& at)
{
    while (at < text.size()) {
        if (isSpace(text[at])) {
            ++at;
        } else if (text[at] == '%') {
            while (at < text.size() && text[at] != '\n' && text[at] != '\r')
                ++at;
        } else {
            return;
        }
    }
}

// Signs count only at the start or right after an exponent letter: -3 is an integer, 1e-3 is a
// real, 1-2 is no number. At least one digit is needed, so a lone - or . is refused.
bool isNumberToken(const QByteArray& token, bool* integer)
{
    *integer = true;
    bool digit = false;
    for (int i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' || c == 'e' || c == 'E')
            *integer = false;
        else if (!((c == '+' || c == '-') && (i == 0 || token[i - 1] == 'e' || token[i - 1] == 'E')))
            return false;
    }
    return digit;
}

// One operand: a number (integer or real) or a boolean.
struct Value
{
    // An Int holds a whole number within 32 bits, which a double represents exactly; the casts to
    // std::int32_t below rely on it. A Bool holds 0 or 1.
    enum Type : unsigned char { Int, Real, Bool };
    double number;
    Type type;
};

constexpr double kMaxInteger = 2147483647.0;

// The lower bound is -2147483648, one further from zero than the upper. Results outside the range
// become reals instead of wrapping: 2147483647 1 add gives the real 2147483648, which idiv and
// bitshift then refuse.
bool fitsInt(double v)
{
    return v >= -kMaxInteger - 1 && v <= kMaxInteger;
}

// A sum, difference or product: an integer when both are and it stays one.
Value arithmetic(const Value& a, const Value& b, double result)
{
    const bool integer = a.type == Value::Int && b.type == Value::Int && fitsInt(result);
    return { result, integer ? Value::Int : Value::Real };
}

constexpr double kPi = 3.14159265358979323846;

double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

Instruction number(double value, bool integer)
{
    return { Op::Push, value, integer && fitsInt(value), 0 };
}

// The operand stack of one run. A false from a method ends the run, so operands already popped are
// not put back.
class Machine
{
public:
    // Refusing infinities and NaN here keeps stacked numbers finite, so an add or mul that
    // overflows a double fails the run at once.
    bool push(Value v)
    {
        if (m_size >= PdfPostScriptCalculator::kStackSize || !std::isfinite(v.number))
            return false;
        m_stack[m_size++] = v;
        return true;
    }
    bool pop(Value& v)
    {
        if (m_size == 0)
            return false;
        v = m_stack[--m_size];
        return true;
    }
    bool popNumber(double& v)
    {
        Value x;
        if (!pop(x) || x.type == Value::Bool)
            return false;
        v = x.number;
        return true;
    }
    bool popInt(std::int64_t& v)
    {
        Value x;
        if (!pop(x) || x.type != Value::Int)
            return false;
        v = std::int64_t(x.number);
        return true;
    }
    int size() const { return m_size; }
    Value& at(int fromTop) { return m_stack[m_size - 1 - fromTop]; }

    bool step(const Instruction& instruction);

private:
    bool unary(Op op);
    bool binary(Op op);
    bool stackOp(Op op);

    Value m_stack[PdfPostScriptCalculator::kStackSize];
    int m_size = 0;
};

bool Machine::unary(Op op)
{
    Value x;
    if (!pop(x))
        return false;
    // Not is the one unary operator that takes a boolean, so it comes before the test that refuses
    // them. On an integer it flips the bits: 5 gives -6.
    if (op == Op::Not) {
        if (x.type == Value::Bool)
            return push({ x.number != 0 ? 0.0 : 1.0, Value::Bool });
        if (x.type == Value::Int)
            return push({ double(~std::int32_t(x.number)), Value::Int });
        return false;
    }
    if (x.type == Value::Bool)
        return false;
    const double v = x.number;
    switch (op) {
    // -2147483648 has no positive 32-bit counterpart, so abs and neg turn it into a real.
    case Op::Abs: return push({ std::fabs(v), fitsInt(std::fabs(v)) ? x.type : Value::Real });
    case Op::Neg: return push({ -v, fitsInt(-v) ? x.type : Value::Real });
    case Op::Ceiling: return push({ std::ceil(v), x.type });
    case Op::Floor: return push({ std::floor(v), x.type });
    // PostScript rounds halves up: -2.5 gives -2.
    case Op::Round: return push({ std::floor(v + 0.5), x.type });
    case Op::Truncate: return push({ std::trunc(v), x.type });
    case Op::Cos: return push({ std::cos(radians(v)), Value::Real });
    case Op::Sin: return push({ std::sin(radians(v)), Value::Real });
    case Op::Sqrt: return v >= 0 && push({ std::sqrt(v), Value::Real });
    case Op::Ln: return v > 0 && push({ std::log(v), Value::Real });
    case Op::Log: return v > 0 && push({ std::log10(v), Value::Real });
    case Op::Cvi: return fitsInt(std::trunc(v)) && push({ std::trunc(v), Value::Int });
    case Op::Cvr: return push({ v, Value::Real });
    default: return false;
    }
}

bool Machine::binary(Op op)
{
    Value b;
    Value a;
    // The right operand is on top, so it comes off first: 7 2 sub computes 7 - 2.
    if (!pop(b) || !pop(a))
        return false;
    switch (op) {
    // Equality is settled before booleans are refused below. Integer 1 equals real 1.0, but true
    // does not equal 1: both store 1, and only the type check tells them apart.
    case Op::Eq: return push({ a.number == b.number && (a.type == Value::Bool) == (b.type == Value::Bool) ? 1.0 : 0.0, Value::Bool });
    case Op::Ne: return push({ a.number == b.number && (a.type == Value::Bool) == (b.type == Value::Bool) ? 0.0 : 1.0, Value::Bool });
    case Op::And:
    case Op::Or:
    case Op::Xor: {
        if (a.type == Value::Bool && b.type == Value::Bool) {
            const bool x = a.number != 0;
            const bool y = b.number != 0;
            const bool r = op == Op::And ? (x && y) : op == Op::Or ? (x || y) : (x != y);
            return push({ r ? 1.0 : 0.0, Value::Bool });
        }
        if (a.type != Value::Int || b.type != Value::Int)
            return false;
        const auto x = std::int32_t(a.number);
        const auto y = std::int32_t(b.number);
        const std::int32_t r = op == Op::And ? (x & y) : op == Op::Or ? (x | y) : (x ^ y);
        return push({ double(r), Value::Int });
    }
    default: break;
    }
    if (a.type == Value::Bool || b.type == Value::Bool)
        return false;
    const double x = a.number;
    const double y = b.number;
    switch (op) {
    case Op::Add: return push(arithmetic(a, b, x + y));
    case Op::Sub: return push(arithmetic(a, b, x - y));
    case Op::Mul: return push(arithmetic(a, b, x * y));
    case Op::Div: return y != 0 && push({ x / y, Value::Real });
    case Op::Idiv:
    case Op::Mod: {
        if (a.type != Value::Int || b.type != Value::Int || y == 0)
            return false;
        // Division truncates towards zero, so -7 2 gives -3 for idiv and -1 for mod. In 64 bits
        // -2147483648 divided by -1 is defined, and its result 2147483648 becomes a real.
        const auto n = std::int64_t(x);
        const auto d = std::int64_t(y);
        const double result = double(op == Op::Idiv ? n / d : n % d);
        return push({ result, fitsInt(result) ? Value::Int : Value::Real });
    }
    case Op::Bitshift: {
        if (a.type != Value::Int || b.type != Value::Int)
            return false;
        // Shifting the unsigned pattern fills with zeros in both directions: -8 -1 bitshift gives
        // 2147483644, and 1 31 bitshift gives -2147483648. C++ leaves shifts by 32 or more
        // undefined, so those counts give 0 without shifting.
        const auto v = std::uint32_t(std::int32_t(x));
        const int shift = int(y);
        const std::uint32_t r = shift >= 32 || shift <= -32 ? 0 : shift >= 0 ? v << shift : v >> -shift;
        return push({ double(std::int32_t(r)), Value::Int });
    }
    // Degrees from 0 to 360 of the angle whose tangent is num / den.
    case Op::Atan: {
        if (x == 0 && y == 0)
            return false;
        // atan2 answers from -180 to 180 degrees; negative angles move up a full turn, so -1 0
        // atan gives 270 rather than -90.
        double angle = degrees(std::atan2(x, y));
        if (angle < 0)
            angle += 360;
        return push({ angle, Value::Real });
    }
    case Op::Exp: {
        const double r = std::pow(x, y);
        return std::isfinite(r) && push({ r, Value::Real });
    }
    case Op::Ge: return push({ x >= y ? 1.0 : 0.0, Value::Bool });
    case Op::Gt: return push({ x > y ? 1.0 : 0.0, Value::Bool });
    case Op::Le: return push({ x <= y ? 1.0 : 0.0, Value::Bool });
    case Op::Lt: return push({ x < y ? 1.0 : 0.0, Value::Bool });
    default: return false;
    }
}

bool Machine::stackOp(Op op)
{
    switch (op) {
    case Op::Dup:
        return m_size > 0 && push(at(0));
    case Op::Pop: {
        Value v;
        return pop(v);
    }
    case Op::Exch:
        if (m_size < 2)
            return false;
        std::swap(at(0), at(1));
        return true;
    case Op::Copy: {
        std::int64_t n = 0;
        // The count is already off the stack here, so m_size covers only the values that can be
        // copied. With 1 2 3 and n = 2, first is 1 and the stack becomes 1 2 3 2 3. The loop
        // bypasses push, so the room must be tested up front.
        if (!popInt(n) || n < 0 || n > m_size || m_size + n > PdfPostScriptCalculator::kStackSize)
            return false;
        const int first = m_size - int(n);
        for (int i = 0; i < n; ++i)
            m_stack[m_size++] = m_stack[first + i];
        return true;
    }
    case Op::Index: {
        std::int64_t n = 0;
        if (!popInt(n) || n < 0 || n >= m_size)
            return false;
        return push(at(int(n)));
    }
    case Op::Roll: {
        std::int64_t j = 0;
        std::int64_t n = 0;
        if (!popInt(j) || !popInt(n) || n < 0 || n > m_size)
            return false;
        // Must come before the remainder below, which would divide by 0.
        if (n == 0)
            return true;
        // Positive j moves the top n values up (towards the top) j places, cyclically.
        const int shift = int(((j % n) + n) % n);
        // The double remainder has brought a negative j into 0 to n - 1. For a b c, 3 1 roll has
        // shift 1 and gives c a b; 3 -1 roll has shift 2 and gives b c a.
        std::rotate(m_stack + m_size - n, m_stack + m_size - shift, m_stack + m_size);
        return true;
    }
    default:
        return false;
    }
}

bool Machine::step(const Instruction& instruction)
{
    switch (instruction.op) {
    case Op::Push: return push({ instruction.value, instruction.integer ? Value::Int : Value::Real });
    case Op::PushBool: return push({ instruction.value, Value::Bool });
    case Op::Abs: case Op::Ceiling: case Op::Cos: case Op::Cvi: case Op::Cvr: case Op::Floor: case Op::Ln:
    case Op::Log: case Op::Neg: case Op::Round: case Op::Sin: case Op::Sqrt: case Op::Truncate: case Op::Not:
        return unary(instruction.op);
    case Op::Copy: case Op::Dup: case Op::Exch: case Op::Index: case Op::Pop: case Op::Roll:
        return stackOp(instruction.op);
    // Whatever is not listed above is treated as taking two operands, so a new one-operand or
    // stack operator must be added to its list.
    default:
        return binary(instruction.op);
    }
}

} // namespace

bool PdfPostScriptCalculator::Compile(const QByteArray& program)
{
    // Cleared first, so a failed compile leaves no older program behind. An empty program still
    // runs and passes its inputs through, so callers must heed a false from here.
    m_program.clear();
    if (program.size() > ImportLimits::kMaxPostScriptBytes)
        return false;
    int at = 0;
    skipSpaceAndComments(program, at);
    if (at >= program.size() || program[at] != '{')
        return false;
    ++at;
    std::vector<Instruction> compiled;
    if (!compileBlock(program, at, 0, compiled))
        return false;
    // Nothing but white space may follow the program's block.
    skipSpaceAndComments(program, at);
    if (at < program.size())
        return false;
    m_program = std::move(compiled);
    return true;
}

// Reads from just after an opening brace through the matching closing one and leaves at behind it.
// Instructions are appended to out, which may hold part of a block after a false.
bool PdfPostScriptCalculator::compileBlock(const QByteArray& text, int& at, int depth,
                                           std::vector<Instruction>& out) const
{
    if (depth > ImportLimits::kMaxPostScriptNesting)
        return false;
    // Blocks wait here for the if or ifelse that takes them; any other token after a
    // block is a damaged program.
    std::vector<std::vector<Instruction>> pending;
    for (;;) {
        skipSpaceAndComments(text, at);
        if (at >= text.size())
            return false; // the block never closes
        if (text[at] == '}') {
            ++at;
            return pending.empty();
        }
        if (text[at] == '{') {
            ++at;
            if (pending.size() == 2)
                return false;
            pending.emplace_back();
            if (!compileBlock(text, at, depth + 1, pending.back()))
                return false;
            continue;
        }
        const int start = at;
        while (at < text.size() && !isDelimiter(text[at]))
            ++at;
        const QByteArray token = text.mid(start, at - start);
        if (token == "if" || token == "ifelse") {
            const bool withElse = token == "ifelse";
            if (pending.size() != (withElse ? 2u : 1u))
                return false;
            const std::vector<Instruction>& first = pending[0];
            // Targets count the instructions to skip, not positions, so a block can be copied into
            // its parent unchanged. { 1 } { 2 3 add } ifelse becomes JumpIfFalse 2, Push 1, Jump
            // 3, Push 2, Push 3, Add: the extra 1 steps over the Jump to reach the else block.
            out.push_back({ Op::JumpIfFalse, 0, false, int(first.size()) + (withElse ? 1 : 0) });
            out.insert(out.end(), first.begin(), first.end());
            if (withElse) {
                out.push_back({ Op::Jump, 0, false, int(pending[1].size()) });
                out.insert(out.end(), pending[1].begin(), pending[1].end());
            }
            pending.clear();
        } else {
            if (!pending.empty())
                return false;
            bool integer = false;
            const auto found = operators().constFind(token);
            if (found != operators().cend())
                out.push_back({ *found, 0, false, 0 });
            else if (token == "true" || token == "false")
                out.push_back({ Op::PushBool, token == "true" ? 1.0 : 0.0, false, 0 });
            else if (isNumberToken(token, &integer))
                out.push_back(number(PdfNumberText::DecimalValue(token), integer));
            else
                return false;
        }
        // Tested in nested blocks too, so a block is bounded before it is copied into its parent.
        if (out.size() > size_t(ImportLimits::kMaxPostScriptInstructions))
            return false;
    }
}

// Inputs arrive as reals, whole or not, so a program needs cvi before idiv, mod or index takes
// them. The machine is local, so runs share only the program.
bool PdfPostScriptCalculator::Run(const double* in, int inputs, double* out, int outputs) const
{
    Machine machine;
    for (int i = 0; i < inputs; ++i) {
        if (!machine.push({ in[i], Value::Real }))
            return false;
    }
    const int count = int(m_program.size());
    for (int pc = 0; pc < count; ++pc) {
        const Instruction& instruction = m_program[size_t(pc)];
        if (instruction.op == Op::Jump) {
            // The loop's ++pc adds the last step: a Jump of 3 at position 2 sets pc to 5 and goes
            // on at 6.
            pc += instruction.target;
            continue;
        }
        if (instruction.op == Op::JumpIfFalse) {
            Value condition;
            if (!machine.pop(condition) || condition.type != Value::Bool)
                return false;
            if (condition.number == 0)
                pc += instruction.target;
            continue;
        }
        if (!machine.step(instruction))
            return false;
    }
    if (machine.size() < outputs)
        return false;
    // Takes the top values of the stack: with 5 6 7 and two outputs, out gets 6 and 7. A boolean
    // among them fails the run, possibly after earlier entries of out were written.
    for (int i = 0; i < outputs; ++i) {
        const Value& v = machine.at(outputs - 1 - i);
        if (v.type == Value::Bool)
            return false;
        out[i] = v.number;
    }
    return true;
}

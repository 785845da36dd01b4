#pragma once
// The program of a type 4 (PostScript calculator) function: a block of numbers, booleans
// and the format's operators (arithmetic, relational, boolean and bitwise, conditional
// blocks with if and ifelse, and the stack operators), compiled once into a flat list of
// instructions whose conditionals are jumps. The language has no loops, so a run takes
// at most as many steps as the list is long; the operand stack holds 100 values, as the
// format allows. A program that does not compile, or a run that fails (a stack that runs
// out or over, a wrong operand, a division by 0), gives no result.

#include <QByteArray>

#include <vector>

class PdfPostScriptCalculator
{
public:
    // The stack the format gives a program.
    static constexpr int kStackSize = 100;

    // The program's text, from its opening "{" to its closing "}"; false when it is
    // damaged (unbalanced, an unknown operator, a block no if or ifelse takes) or too
    // long (ImportLimits).
    bool Compile(const QByteArray& program);
    // The inputs are pushed in order; the outputs are what the run leaves on the stack,
    // the deepest first. False when the run fails or leaves fewer than outputs values.
    bool Run(const double* in, int inputs, double* out, int outputs) const;

    enum class Op {
        Push, PushBool, JumpIfFalse, Jump,
        Abs, Add, Atan, Ceiling, Cos, Cvi, Cvr, Div, Exp, Floor, Idiv, Ln, Log, Mod, Mul, Neg,
        Round, Sin, Sqrt, Sub, Truncate,
        And, Bitshift, Eq, Ge, Gt, Le, Lt, Ne, Not, Or, Xor,
        Copy, Dup, Exch, Index, Pop, Roll,
    };
    struct Instruction
    {
        Op op;
        double value = 0;   // Push: the number, PushBool: 0 or 1
        bool integer = false; // Push: written without a point or exponent
        int target = 0;     // the jumps: the instruction to go on at
    };

private:
    bool compileBlock(const QByteArray& text, int& at, int depth, std::vector<Instruction>& out) const;

    std::vector<Instruction> m_program;
};

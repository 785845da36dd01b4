/*
 * Reads a PDF function object into a tree of constant nodes and evaluates it. Read starts
 * readNode, which picks the node by FunctionType and is called again for the parts of arrays and
 * stitching functions, with one budget shared by the whole tree. A part that cannot be read fails
 * the whole tree, and the resulting PdfFunction then reports no inputs or outputs and evaluates to
 * false. Evaluation enters each node through evaluate, which clips the inputs, runs the compute of
 * that kind and checks the outputs. The compute methods index their vectors untested, relying on
 * the sizes the readers checked.
 */
#include "PdfFunction.h"

#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfPostScriptCalculator.h"
#include "PdfStream.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

// What every kind shares: the domain its inputs are clipped to, the range its outputs are
// clipped to (empty: not clipped), and the counts.
class PdfFunction::Node
{
public:
    virtual ~Node() = default;

    // Inputs the caller does not supply, or that are not finite, count as 0 before clipping, and
    // surplus ones are ignored. out needs room for m_outputs values and may be partly written when
    // the result is false.
    bool evaluate(const double* in, int inputs, double* out) const
    {
        double x[kMaxInputs];
        for (int i = 0; i < m_inputs; ++i) {
            const double v = i < inputs && std::isfinite(in[i]) ? in[i] : 0.0;
            // A domain pair may be given in descending order, and std::clamp needs its lower limit
            // first. With the pair 1 0, an input of 2 becomes 1.
            x[i] = std::clamp(v, std::min(m_domain[size_t(2 * i)], m_domain[size_t(2 * i + 1)]),
                              std::max(m_domain[size_t(2 * i)], m_domain[size_t(2 * i + 1)]));
        }
        if (!compute(x, out))
            return false;
        // The finite test precedes the clamp, which would turn an infinity into a range limit and
        // let a NaN through.
        for (int j = 0; j < m_outputs; ++j) {
            if (!std::isfinite(out[j]))
                return false;
            if (!m_range.empty())
                out[j] = std::clamp(out[j], std::min(m_range[size_t(2 * j)], m_range[size_t(2 * j + 1)]),
                                    std::max(m_range[size_t(2 * j)], m_range[size_t(2 * j + 1)]));
        }
        return true;
    }

    // m_domain holds two numbers per input; m_range is empty or holds two per output. The readers
    // establish both before a node is used.
    int m_inputs = 1;
    int m_outputs = 0;
    std::vector<double> m_domain;
    std::vector<double> m_range;

protected:
    // in holds m_inputs values inside the domain; out gets m_outputs values.
    virtual bool compute(const double* in, double* out) const = 0;
};

namespace {

using Node = PdfFunction::Node;

// An interval of no width gives yMin instead of dividing by zero. Otherwise 0.25 on 0..1 mapped to
// 0..255 gives 63.75.
double interpolate(double x, double xMin, double xMax, double yMin, double yMax)
{
    return xMax == xMin ? yMin : yMin + (x - xMin) * (yMax - yMin) / (xMax - xMin);
}

// The value itself, or the object it refers to, which holder then owns (a value handed
// in stays its owner's).
PdfObject* resolve(PdfParser* reader, PdfObject* value, PdfObjectHolder& holder)
{
    if (!value || value->Kind() != PdfObject::KindReference)
        return value;
    // The result is valid only while holder keeps the object, so callers declare the holder
    // outside the code that uses it. Without a reader a reference resolves to null.
    holder.reset(reader ? reader->ResolveReference(value) : nullptr);
    return holder.get();
}

int kindOf(const PdfObject* object)
{
    return object ? object->Kind() : 0;
}

// A number entry, by reference too.
bool numberOf(PdfParser* reader, PdfObject* value, double& number)
{
    PdfObjectHolder holder;
    const PdfObject* object = resolve(reader, value, holder);
    if (kindOf(object) != PdfObject::KindNumber)
        return false;
    number = static_cast<const PdfNumber*>(object)->Value();
    return std::isfinite(number);
}

// The numbers of an array, itself or its items by reference too; false for anything
// else or an item that is no number.
bool numbersOf(PdfParser* reader, PdfObject* value, std::vector<double>& numbers)
{
    // On failure the vector may still hold the items before the bad one, so a caller that goes on
    // with a default has to replace the contents.
    numbers.clear();
    PdfObjectHolder holder;
    const PdfObject* array = resolve(reader, value, holder);
    if (kindOf(array) != PdfObject::KindArray)
        return false;
    const auto* items = static_cast<const PdfArray*>(array);
    if (items->Count() > ImportLimits::kMaxFunctionArrayNumbers)
        return false;
    for (int i = 0; i < items->Count(); ++i) {
        double number = 0;
        if (!numberOf(reader, items->GetItem(i), number))
            return false;
        numbers.push_back(number);
    }
    return true;
}

// Type 0: samples on a grid of Size points per input, multilinear between them.
class SampledNode : public Node
{
public:
    // One grid count per input, each at least 1; encode has a pair per input and decode a pair per
    // output.
    std::vector<int> size;
    std::vector<double> encode;
    std::vector<double> decode;
    std::vector<float> samples; // 0..1, outputs side by side at each grid point

protected:
    bool compute(const double* in, double* out) const override
    {
        int low[ImportLimits::kMaxSampledFunctionInputs];
        int high[ImportLimits::kMaxSampledFunctionInputs];
        double fraction[ImportLimits::kMaxSampledFunctionInputs];
        for (int i = 0; i < m_inputs; ++i) {
            const int last = size[size_t(i)] - 1;
            // e is the position on the grid along this input. With 5 points, encode 0 4 and domain
            // 0 1, an input of 0.3 gives 1.2: low 1, high 2, fraction 0.2. At the last point low
            // and high coincide and the fraction is 0.
            const double e = std::clamp(interpolate(in[i], m_domain[size_t(2 * i)], m_domain[size_t(2 * i + 1)],
                                                    encode[size_t(2 * i)], encode[size_t(2 * i + 1)]),
                                        0.0, double(last));
            low[i] = std::min(int(e), last);
            high[i] = std::min(low[i] + 1, last);
            fraction[i] = high[i] == low[i] ? 0.0 : e - low[i];
        }
        for (int j = 0; j < m_outputs; ++j)
            out[j] = 0;
        // Visits the 2^m_inputs corners of the grid cell; bit i of corner picks the high or low
        // neighbour along input i. With fractions 0.25 and 0.5, corner 1 weighs 0.25 x 0.5 =
        // 0.125, and the weights add up to 1.
        for (int corner = 0; corner < (1 << m_inputs); ++corner) {
            double weight = 1;
            size_t index = 0;
            // The first input varies fastest in the table. On a 3 by 4 grid the point (2, 1) has
            // index 2 + 1 x 3 = 5, and with three outputs its samples start at 15.
            size_t stride = 1;
            for (int i = 0; i < m_inputs; ++i) {
                const bool up = (corner >> i) & 1;
                weight *= up ? fraction[i] : 1 - fraction[i];
                index += size_t(up ? high[i] : low[i]) * stride;
                stride *= size_t(size[size_t(i)]);
            }
            if (weight == 0)
                continue;
            for (int j = 0; j < m_outputs; ++j)
                out[j] += weight * samples[index * size_t(m_outputs) + size_t(j)];
        }
        // The interpolated value is still on the 0..1 scale of the samples; a decode pair of -1 1
        // turns 0.75 into 0.5.
        for (int j = 0; j < m_outputs; ++j)
            out[j] = decode[size_t(2 * j)] + out[j] * (decode[size_t(2 * j + 1)] - decode[size_t(2 * j)]);
        return true;
    }
};

// Type 2: C0 + x^N (C1 - C0).
class ExponentialNode : public Node
{
public:
    std::vector<double> c0;
    std::vector<double> c1;
    double exponent = 1;

protected:
    bool compute(const double* in, double* out) const override
    {
        // Zero to a negative power is infinite and a negative base with a fractional power is NaN;
        // both fail here. With C0 0.2, C1 1, N 2 and an input of 0.5, t is 0.25 and the output
        // 0.4.
        const double t = std::pow(in[0], exponent);
        if (!std::isfinite(t))
            return false;
        for (int j = 0; j < m_outputs; ++j)
            out[j] = c0[size_t(j)] + t * (c1[size_t(j)] - c0[size_t(j)]);
        return true;
    }
};

// Type 3: the domain cut at the bounds, each piece mapped by its encode pair onto a
// function of its own.
class StitchingNode : public Node
{
public:
    // For k functions there are k - 1 bounds in ascending order and 2k encode numbers;
    // readStitching refuses anything else.
    std::vector<std::shared_ptr<const Node>> functions;
    std::vector<double> bounds;
    std::vector<double> encode;

protected:
    bool compute(const double* in, double* out) const override
    {
        const double x = in[0];
        size_t piece = 0;
        // An input equal to a bound belongs to the piece above it. With domain 0 1, bound 0.5 and
        // encode 0 1 1 0, an input of 0.75 falls in piece 1, halfway between 0.5 and 1, and is
        // mapped to 0.5.
        while (piece < bounds.size() && x >= bounds[piece])
            ++piece;
        const double low = piece == 0 ? m_domain[0] : bounds[piece - 1];
        const double high = piece == bounds.size() ? m_domain[1] : bounds[piece];
        const double e = interpolate(x, low, high, encode[2 * piece], encode[2 * piece + 1]);
        // Going through evaluate, not compute, clips e to the domain of the piece's own function
        // and applies that function's range.
        return functions[piece]->evaluate(&e, 1, out);
    }
};

// Type 4.
class CalculatorNode : public Node
{
public:
    PdfPostScriptCalculator program;

protected:
    bool compute(const double* in, double* out) const override
    {
        return program.Run(in, m_inputs, out, m_outputs);
    }
};

// An array of functions of one output each, all on the same inputs.
class ArrayNode : public Node
{
public:
    std::vector<std::shared_ptr<const Node>> functions;

protected:
    bool compute(const double* in, double* out) const override
    {
        // Part j writes straight to out[j], which is right only because readArrayNode accepts
        // parts of exactly one output.
        for (size_t j = 0; j < functions.size(); ++j) {
            if (!functions[j]->evaluate(in, m_inputs, out + j))
                return false;
        }
        return true;
    }
};

// Reading is bounded by how deep functions nest and by what one Read takes in all:
// arrays of stitched functions by reference could name the same objects again and
// again, each of them a sampled function of the largest size.
struct ReadBudget
{
    // Passed by reference through the recursion, so sibling functions draw on the same allowance.
    // A sample counts once per output: 100 grid points with three outputs take 300.
    int nodesLeft = ImportLimits::kMaxFunctionNodes;
    qint64 samplesLeft = ImportLimits::kMaxFunctionSamples;
};

// Declared ahead because readArrayNode and readStitching call it for their parts, while it calls
// them in turn.
std::shared_ptr<const Node> readNode(PdfParser* reader, PdfObject* value, int depth, ReadBudget& budget);

std::shared_ptr<const Node> readArrayNode(PdfParser* reader, const PdfArray& array, int depth, ReadBudget& budget)
{
    if (array.Count() < 1 || array.Count() > PdfFunction::kMaxOutputs)
        return nullptr;
    auto node = std::make_shared<ArrayNode>();
    for (int i = 0; i < array.Count(); ++i) {
        std::shared_ptr<const Node> part = readNode(reader, array.GetItem(i), depth + 1, budget);
        // The first part sets the number of inputs and later ones must agree, since compute hands
        // the same inputs to them all.
        if (!part || part->m_outputs != 1 || (i > 0 && part->m_inputs != node->m_inputs))
            return nullptr;
        node->m_inputs = part->m_inputs;
        node->m_domain = part->m_domain;
        node->functions.push_back(std::move(part));
    }
    node->m_outputs = array.Count();
    return node;
}

// Bits of a sample packed most significant first, at any bit offset.
quint64 readBits(const unsigned char* bytes, qint64 bit, int count)
{
    // Takes what each byte still offers from the bit offset on. For 12 bits at bit 12 of AB CD EF,
    // that is 4 bits (D), then 8 (EF), giving DEF. Nothing here checks the end of the data;
    // readSampled compares the length beforehand.
    quint64 value = 0;
    while (count > 0) {
        const int offset = int(bit % 8);
        const int take = std::min(count, 8 - offset);
        const unsigned byte = bytes[bit / 8];
        value = (value << take) | ((byte >> (8 - offset - take)) & ((1u << take) - 1));
        bit += take;
        count -= take;
    }
    return value;
}

bool readSampled(PdfParser* reader, PdfDictionary& dictionary, PdfStream* stream, ReadBudget& budget,
                 SampledNode& node)
{
    // Range is required because it supplies the output count and the default Decode. The input
    // limit matches the fixed arrays in SampledNode::compute, whose corner loop also doubles with
    // every input.
    if (!stream || stream->GetDecodeState() == PdfDecodeState::Stopped || !stream->Data()
        || node.m_inputs > ImportLimits::kMaxSampledFunctionInputs || node.m_range.empty())
        return false;
    std::vector<double> sizes;
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("Size")), sizes) || int(sizes.size()) != node.m_inputs)
        return false;
    qint64 points = 1;
    for (double s : sizes) {
        if (!(s >= 1) || s > ImportLimits::kMaxFunctionSamples)
            return false;
        node.size.push_back(int(s));
        points *= qint64(s);
        // Checked after each factor, so the product is known to be within the budget before the
        // next Size multiplies it.
        if (points * node.m_outputs > budget.samplesLeft)
            return false;
    }
    double bits = 0;
    const int bps = numberOf(reader, dictionary.GetKey(QStringLiteral("BitsPerSample")), bits) ? truncateToInt(bits) : 0;
    if (bps != 1 && bps != 2 && bps != 4 && bps != 8 && bps != 12 && bps != 16 && bps != 24 && bps != 32)
        return false;
    // The default Encode spans the whole grid: a Size of 5 gives 0 4. An entry that cannot be read
    // as numbers gets the default too.
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("Encode")), node.encode)) {
        node.encode.clear();
        for (int s : node.size)
            node.encode.insert(node.encode.end(), { 0.0, double(s - 1) });
    }
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("Decode")), node.decode))
        node.decode = node.m_range;
    if (int(node.encode.size()) != 2 * node.m_inputs || node.decode.size() != node.m_range.size())
        return false;
    const qint64 values = points * node.m_outputs;
    budget.samplesLeft -= values;
    const PdfDataSource* data = stream->Data();
    // Compared in bits: 10 values of 12 bits need 120, so 15 bytes. This keeps the readBits calls
    // below inside the data.
    if (!data->Bytes() || data->Length() * 8 < values * bps)
        return false;
    // Samples follow each other without padding, not even at the end of a row.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data->Bytes());
    // The largest value a sample can hold, 255 for 8 bits, so that 51 is stored as 0.2. Computing
    // it as a double also covers 32 bits, where shifting an int would overflow.
    const double top = std::ldexp(1.0, bps) - 1;
    node.samples.reserve(size_t(values));
    for (qint64 v = 0; v < values; ++v)
        node.samples.push_back(float(double(readBits(bytes, v * bps, bps)) / top));
    return true;
}

bool readExponential(PdfParser* reader, PdfDictionary& dictionary, ExponentialNode& node)
{
    if (node.m_inputs != 1)
        return false;
    // Each default has a single number, so a C1 of three numbers without a C0 fails the size
    // comparison below.
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("C0")), node.c0))
        node.c0 = { 0.0 };
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("C1")), node.c1))
        node.c1 = { 1.0 };
    if (!numberOf(reader, dictionary.GetKey(QStringLiteral("N")), node.exponent) || node.c0.size() != node.c1.size()
        || node.c0.empty() || node.c0.size() > size_t(PdfFunction::kMaxOutputs))
        return false;
    // The output count comes from C0, replacing the one taken from Range; a Range that is present
    // must therefore have a pair for each C0 number.
    node.m_outputs = int(node.c0.size());
    return node.m_range.empty() || node.m_range.size() == 2 * node.c0.size();
}

bool readStitching(PdfParser* reader, PdfDictionary& dictionary, int depth, ReadBudget& budget, StitchingNode& node)
{
    if (node.m_inputs != 1)
        return false;
    // Has to outlive the loop below, which reads the parts out of the array it may own.
    PdfObjectHolder holder;
    const PdfObject* functions = resolve(reader, dictionary.GetKey(QStringLiteral("Functions")), holder);
    if (kindOf(functions) != PdfObject::KindArray)
        return false;
    const auto* list = static_cast<const PdfArray*>(functions);
    const int k = list->Count();
    if (k < 1 || k > ImportLimits::kMaxStitchedFunctions)
        return false;
    // A single function has nothing to divide, so Bounds may be absent then; the vector is left
    // empty and meets the k - 1 test.
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("Bounds")), node.bounds) && k > 1)
        return false;
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("Encode")), node.encode))
        return false;
    // The search in StitchingNode::compute stops at the first bound above the input, which finds
    // the right piece only in ascending bounds. Equal neighbours are allowed and leave a piece
    // that no input reaches.
    if (int(node.bounds.size()) != k - 1 || int(node.encode.size()) != 2 * k
        || !std::is_sorted(node.bounds.cbegin(), node.bounds.cend()))
        return false;
    for (int i = 0; i < k; ++i) {
        std::shared_ptr<const Node> part = readNode(reader, list->GetItem(i), depth + 1, budget);
        // Whichever piece is chosen writes to the same out, so they must agree on the number of
        // outputs.
        if (!part || part->m_inputs != 1 || (i > 0 && part->m_outputs != node.m_outputs))
            return false;
        node.m_outputs = part->m_outputs;
        node.functions.push_back(std::move(part));
    }
    return node.m_range.empty() || int(node.m_range.size()) == 2 * node.m_outputs;
}

bool readCalculator(PdfStream* stream, CalculatorNode& node)
{
    // Without a Range the number of outputs would be unknown, and Run is told how many to deliver.
    if (!stream || stream->GetDecodeState() == PdfDecodeState::Stopped || !stream->Data() || node.m_range.empty())
        return false;
    const PdfDataSource* data = stream->Data();
    if (!data->Bytes() || data->Length() > ImportLimits::kMaxPostScriptBytes)
        return false;
    return node.program.Compile(QByteArray(data->Bytes(), int(data->Length())));
}

// Reads Domain and Range, from which the counts follow: Domain 0 1 0 1 means two inputs, a Range
// of six numbers three outputs. Range may be absent here; the kinds that depend on it test for it
// themselves.
template <class T>
std::shared_ptr<T> withCommonEntries(PdfParser* reader, PdfDictionary& dictionary)
{
    auto node = std::make_shared<T>();
    if (!numbersOf(reader, dictionary.GetKey(QStringLiteral("Domain")), node->m_domain)
        || node->m_domain.empty() || node->m_domain.size() % 2 != 0
        || node->m_domain.size() > size_t(2 * PdfFunction::kMaxInputs))
        return nullptr;
    node->m_inputs = int(node->m_domain.size() / 2);
    if (numbersOf(reader, dictionary.GetKey(QStringLiteral("Range")), node->m_range)) {
        if (node->m_range.empty() || node->m_range.size() % 2 != 0
            || node->m_range.size() > size_t(2 * PdfFunction::kMaxOutputs))
            return nullptr;
        node->m_outputs = int(node->m_range.size() / 2);
    } else {
        // Removes numbers read before a bad item, as an empty m_range is what marks outputs as
        // unclipped.
        node->m_range.clear();
    }
    return node;
}

std::shared_ptr<const Node> readNode(PdfParser* reader, PdfObject* value, int depth, ReadBudget& budget)
{
    // The depth limit ends functions that refer back to themselves; the node count bounds wide
    // trees, where the same object may be read many times over.
    if (!value || depth > ImportLimits::kMaxFunctionNesting || --budget.nodesLeft < 0)
        return nullptr;
    // Keeps a referenced object alive while its parts are read, as the recursion works on pointers
    // into it.
    PdfObjectHolder holder;
    PdfObject* object = resolve(reader, value, holder);
    if (kindOf(object) == PdfObject::KindArray)
        return readArrayNode(reader, *static_cast<PdfArray*>(object), depth, budget);
    PdfStream* stream = kindOf(object) == PdfObject::KindStream ? static_cast<PdfStream*>(object) : nullptr;
    // Types 2 and 3 work from a plain dictionary or a stream's. Types 0 and 4 need the stream's
    // data, so for a plain dictionary their readers get a null stream and refuse it.
    PdfDictionary* dictionary = stream ? stream->Dictionary()
        : kindOf(object) == PdfObject::KindDictionary ? static_cast<PdfDictionary*>(object) : nullptr;
    double type = -1;
    if (!dictionary || !numberOf(reader, dictionary->GetKey(QStringLiteral("FunctionType")), type))
        return nullptr;
    switch (truncateToInt(type)) {
    case 0: {
        auto node = withCommonEntries<SampledNode>(reader, *dictionary);
        return node && readSampled(reader, *dictionary, stream, budget, *node) ? node : nullptr;
    }
    case 2: {
        auto node = withCommonEntries<ExponentialNode>(reader, *dictionary);
        return node && readExponential(reader, *dictionary, *node) ? node : nullptr;
    }
    case 3: {
        auto node = withCommonEntries<StitchingNode>(reader, *dictionary);
        return node && readStitching(reader, *dictionary, depth, budget, *node) ? node : nullptr;
    }
    case 4: {
        auto node = withCommonEntries<CalculatorNode>(reader, *dictionary);
        return node && readCalculator(stream, *node) ? node : nullptr;
    }
    default:
        return nullptr;
    }
}

} // namespace

// Every call starts with a full budget. On failure the function returned holds a null node, which
// the methods below test for.
PdfFunction PdfFunction::Read(PdfParser* reader, PdfObject* value)
{
    ReadBudget budget;
    return PdfFunction(readNode(reader, value, 0, budget));
}

int PdfFunction::Inputs() const
{
    return m_node ? m_node->m_inputs : 0;
}

int PdfFunction::Outputs() const
{
    return m_node ? m_node->m_outputs : 0;
}

// out must have room for Outputs() values; its contents count only when the result is true.
bool PdfFunction::Evaluate(const double* in, int inputs, double* out) const
{
    return m_node && m_node->evaluate(in, inputs, out);
}

#pragma once
// A PDF function, as the tint transform of a Separation or DeviceN colour space uses one:
// numbers in, numbers out. The four kinds: sampled (0, multilinear between the samples),
// exponential (2), stitching (3) and the PostScript calculator (4, PdfPostScriptCalculator).
// Inputs are clipped to the domain and outputs to the range, as the format says.
//
// A function is read once, with the colour space it belongs to, and its copies share it:
// a colour state copied for q copies a pointer. Reading is bounded (sample counts, program
// size, how deep stitching nests); what cannot be read gives an invalid function, and the
// colour space then does without it.

#include <memory>

class PdfObject;
class PdfParser;

class PdfFunction
{
public:
    // What one function may take and give: a DeviceN space has at most 32 components.
    static constexpr int kMaxInputs = 32;
    static constexpr int kMaxOutputs = 32;

    class Node;

    PdfFunction() = default;
    // A function dictionary or stream, or an array of functions of one output each (their
    // outputs side by side), direct or by reference; reader is borrowed and may be null
    // (direct objects only).
    static PdfFunction Read(PdfParser* reader, PdfObject* value);

    bool IsValid() const { return m_node != nullptr; }
    int Inputs() const;
    int Outputs() const;
    // Writes Outputs() values to out from inputs values (missing inputs read as 0, extra
    // ones are not used). False when the function fails at these inputs (a PostScript
    // error); out is then unspecified.
    bool Evaluate(const double* in, int inputs, double* out) const;

private:
    explicit PdfFunction(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}

    std::shared_ptr<const Node> m_node;
};

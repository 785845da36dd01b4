#pragma once
// The PDF field flags (Ff) that FieldProperties::fieldFlags holds. Read-only (bit 1) and
// required (bit 2) are not among them: the record keeps those two as bools, and the
// writer adds their bits.

namespace FieldFlags {

// Text fields
constexpr int Multiline = 0x1000;
constexpr int Password = 0x2000;
constexpr int DoNotScroll = 0x800000;
constexpr int Comb = 0x1000000;
constexpr int RichText = 0x2000000;
// Choice fields
constexpr int Combo = 0x20000;
constexpr int Edit = 0x40000;
constexpr int Sort = 0x80000;
constexpr int MultiSelect = 0x200000;
constexpr int CommitOnSelChange = 0x4000000;
// Buttons
constexpr int NoToggleToOff = 0x4000;
constexpr int Radio = 0x8000;
constexpr int Pushbutton = 0x10000;
// Text and choice fields
constexpr int DoNotSpellCheck = 0x400000;

} // namespace FieldFlags

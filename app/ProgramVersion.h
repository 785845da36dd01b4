#pragma once
// The program's version: as the About box shows it, and as the number the update check
// compares with the newest version the publisher names (the text without its dots).

namespace ProgramVersion {

constexpr int kNumber = 2601;
constexpr char kText[] = "2.6.01";

} // namespace ProgramVersion

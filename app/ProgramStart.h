#pragma once
// The steps of the program's start that come before the window, in main's order:
// setIdentity before the application object exists (the settings store is named after
// it), configure right after it, takeArguments with what the application left of the
// command line (Qt removes its own options, such as -style, from argc and argv).

class ProgramStart
{
public:
    // Organisation "Tamsholt", its domain and the application name productName.
    static void setIdentity();
    // Fusion with its standard palette, replacing any style named on the command line,
    // and the C library's numbers in the "C" locale (a decimal point whatever the user's
    // locale says).
    static void configure();
    // Exactly three arguments after the program name set printerMode and the three
    // printer globals (the paths one byte per character, the count as a decimal number
    // minus 1, where text that is no number counts as 0); any other count changes nothing,
    // so a file named alone is not opened.
    static void takeArguments(int argc, const char* const* argv);
};

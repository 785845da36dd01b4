#pragma once
// Where a long import shows how far it has come: begun with the largest value, moved
// along, ended. The progress dialog implements it; the importer only borrows it.

class ProgressSink
{
public:
    virtual ~ProgressSink() = default;

    // Shows the progress at 0 of maximum.
    virtual void begin(int maximum) = 0;
    virtual void setProgress(int value) = 0;
    // Closes the progress display.
    virtual void end() = 0;
};

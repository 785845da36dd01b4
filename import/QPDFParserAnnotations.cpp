// Named destinations and the outline, read once when the file opens, and each page's
// annotations: links and form fields.

#include "QPDFParser.h"

void QPDFParser::ReadNamedDestinations() {}
void QPDFParser::ReadOutlines() {}
void QPDFParser::ReadPageAnnotations() {}

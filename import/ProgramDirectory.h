#pragma once
// Where the program's data files lie (fonts/ with the substitute and fallback fonts,
// cmaps/ with the CID-to-Unicode maps), as the importer expects its program directory:
// ending in a path separator. In order: the directory named by ORVELLA_DATA_DIR; else
// data/ beside the executable (the build tree links one beside every program and test
// that reads them); else the installed share/orvella/.

#include <QString>

QString programDirectory();

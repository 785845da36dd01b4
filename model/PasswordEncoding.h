#pragma once
// Whether a password can protect a saved file. The save encrypts with the Standard
// security handler of revision 3, which hashes one Latin-1 byte per character: a password
// with any other character would be written as something the user cannot type back in.
// The save refuses such a password before it touches a file, and the protection dialog
// refuses it before any save, both through this one rule.

#include <QString>

bool passwordEncodable(const QString& password);

#pragma once

#include <QByteArray>
#include <QString>

// What every harness shares: a program folder of its own (its error log thrown away, so that
// a long run does not fill the disk with the error boxes the inputs provoke) and the input
// read as the program reads its files, in windows-1252.
namespace FuzzSetup {

// Makes the program folder once; returns its path.
QString ProgramFolder();
QString Text(const uint8_t *data, size_t size);

} // namespace FuzzSetup

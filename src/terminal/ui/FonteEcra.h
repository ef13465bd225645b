#pragma once

#include <QFont>

// The letter of the terminal's screens: the default family at `pontos` design points (scaled
// with the screens), bold unless told otherwise.
QFont FonteEcra(double pontos, bool negrito = true);

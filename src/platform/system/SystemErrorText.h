#pragma once

#include <QString>

// The reason an operator reads for a failed file operation. The common ones are said in the
// terminal's Portuguese whatever language the machine runs in (a kiosk often runs under
// LANG=C, where the system says "Permission denied"); any other is the system's own text
// after a Portuguese lead, so the box still says what the system saw.
QString SystemErrorText(int error);

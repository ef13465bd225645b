#pragma once

#include <QColor>
#include <QIcon>

class QWidget;

// The look shared by the error box and the information box: an orange window that
// stands out from the work screens, large bold texts and large buttons for gloved hands.
namespace MessageBoxLook {

inline const QColor Background {0xFF, 0xB2, 0x66}; // orange
inline const QColor Panel {0xFF, 0xD9, 0xB0}; // lighter orange behind the message
inline const QColor Border {0x8A, 0x4B, 0x08};
inline const QColor ButtonFace {0xFF, 0xF4, 0xE6};
inline const QColor LightYellow {0xFF, 0xFF, 0xE1}; // the system description's box
constexpr double MessagePoints = 13;
constexpr double ButtonPoints = 13;

enum class Sign { Information, Exclamation, Question, Stop };

// The box's own sign pictures, drawn at any size: a blue disc with "i", a yellow triangle
// with "!", a blue disc with "?", a red octagon with a white bar. Crisp on large screens,
// where the style's message icons (32 pixels) would blur.
QIcon SignPicture(Sign sign);

// Gives the window the orange background and fixes its frame (no minimise or maximise).
void Apply(QWidget *window);

} // namespace MessageBoxLook

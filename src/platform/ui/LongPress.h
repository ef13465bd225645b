#pragma once

class QWidget;

// A long press is the touch form of the right mouse button: once a finger (or the left
// button) has been held still on `widget` for the press-and-hold interval of the platform,
// the widget receives a right-button press and release at that point, so that whatever
// answers the right button there answers the finger too; the lift that follows is then no
// left click. A press that moves farther than a drag's start distance, or lifts before the
// interval, is an ordinary touch. The helper belongs to the widget. User-interface thread only.
void RightClickOnLongPress(QWidget *widget);

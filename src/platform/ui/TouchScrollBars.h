#pragma once

class QAbstractScrollArea;

// Gives the scroll bars of `area` a gloved finger's thickness (9 mm at the touch scale in
// use) in place of the style's desktop width. Call after the touch scale is set; the bars
// keep the thickness for the area's life.
void TouchScrollBars(QAbstractScrollArea *area);

#pragma once

// The terminal library sits below the screens, so it cannot make the position work screen
// nor open a listing window itself; the program hands it both here, once, before the
// terminal's loop starts.
void RegistaEcrasPecaPos();

#pragma once

// Forgets a quit request made by a test (QuitRequest) and lets the event loops of the test
// process run again: after QCoreApplication::exit every later exec() returns at once until
// QCoreApplication::exec() has run, which this does for one pass.
void ResetQuitRequest();

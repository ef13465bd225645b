#pragma once

#include <QString>

#include <sys/stat.h>

// Folders that hold what another user must not make, replace or read: the single-instance
// lock and its socket, the copies handed to the mail program. Only a folder of this user's
// that no other user may enter will do; the shared temporary folder never does.

// Why the thing `state` describes (an lstat of `folder`) is not a folder of this user's
// alone, in Portuguese for the operator, naming `folder`: a link, not a folder, another
// user's, or open to others. "" when it is one.
QString PrivateFolderProblem(const QString &folder, const struct stat &state);

// The session's runtime folder (XDG_RUNTIME_DIR, read from the environment) when it is an
// absolute path naming a folder of this user's alone; "" otherwise. Read directly: Qt's
// runtime location, when the variable is unset, warns and makes "runtime-<user>" in the
// shared temporary folder, and gives that up for the temporary folder itself when another
// user made the name first.
QString PrivateRuntimeFolder();

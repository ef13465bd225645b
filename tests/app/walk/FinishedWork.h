#pragma once

#include <QtGlobal>

class Connection;

// Years of finished work added to a seeded demo plant, so that the terminal's road can be
// timed on a plant of `pieceLines` more piece lines: orders of 20 piece lines, each line cut
// at CORTE and registered once in the history, their two production orders finished, every
// step of their routes done and every position concluded. None of it shows in a station's
// lists, as in a plant whose history is large and whose day's work is small. Written with a
// few set statements in one transaction (a minute or two a million lines); throws DbError.
void AddFinishedWork(Connection &db, qint64 pieceLines);

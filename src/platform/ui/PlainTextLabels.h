#pragma once

// Every label of the program shows its text as the characters it holds. Qt's labels (and
// the tool tips, which are labels too) guess from the text whether it is rich text, so a
// company, client, order or product name from the ERP, or an operator's typed text, that
// looks like HTML would be drawn as HTML: a red heading, or a picture read from whatever
// path it names (a pipe there blocks the terminal for ever). Installed on the application,
// the filter turns that guess off for every label when it is polished, which comes before
// its first size or paint; a label given Qt::RichText on purpose keeps it. Install once,
// before the first window. User-interface thread only.
void InstallPlainTextLabels();

// Word wrap of a help topic for printing: lines break at the first blank at or after
// character 88, and a line runs on through a paragraph break when one comes first.
#pragma once
#include <QString>
#include <vector>

namespace tiku {

struct PrintPiece {
    QString text;            // printed at the body's left edge; each CR LF pair advances a line
    bool raiseAfter = false; // it ended at a paragraph break: move up 220 twips afterwards
};

// Wraps the text of the help text box (which begins with a paragraph break) into the pieces
// that are printed one after another below the title.
std::vector<PrintPiece> WrapHelpTextForPrint(const QString& helpText);

// The lines one printed piece occupies: its text split at each CR LF pair.
QStringList PrintedLines(const QString& piece);

} // namespace tiku

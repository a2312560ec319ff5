// Failure texts for logs and command-line messages.
#pragma once

#include <QString>

namespace quendra {

// The text of the failure being handled; only inside a catch block or a
// future's failure handler.
QString currentFailureText();

// The text on one line, whatever line breaks it holds.
QString oneLine(QString text);

}  // namespace quendra

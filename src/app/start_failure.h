// The words of the start-up dialog when a local store cannot be opened: which
// store failed and what became of its file.
#pragma once

#include <QString>

namespace quendra {

class BoxOpenError;

// `boxName` is "app" or "cache"; `folder` the documents directory.
QString startFailureMessage(const QString& boxName, const QString& folder,
                            const BoxOpenError& error);

}  // namespace quendra

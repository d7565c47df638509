#include "platform/data_home.h"

#include "platform/path_text.h"

#include <QStandardPaths>

std::filesystem::path applicationDataDirectory()
{
    // ~/Library/Application Support; XDG_DATA_HOME means nothing here.
    return textToPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

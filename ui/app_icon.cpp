/*
 * Builds the program's icon from the PNG resources built into it, adding one image for each size
 * present.
 */
#include "ui/app_icon.h"

#include <QFile>

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png")
                                 .arg(size)
                                 .arg(QStringLiteral(MARROWIND_APP_ID));
        // Sizes whose file is missing are skipped, so with no images the icon stays null.
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

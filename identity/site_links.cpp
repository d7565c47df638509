#include "identity/tarnwick.h"

#include "platform/show_url.h"

namespace tarnwick {

const QString kMakerWebSite = QStringLiteral(MARROWIND_MAKER_SITE);
const QString kContactAddress = QStringLiteral("hi@tarnwick.example");
const QString kDevelopmentServer = QStringLiteral("http://localhost:8087");

void open_url(const QString& action)
{
    const QString base = build_mode.compare(QLatin1String("development"), Qt::CaseInsensitive) == 0
                             ? kDevelopmentServer
                             : kMakerWebSite;
    // The pieces go in as they are, unescaped: the site reads them so.
    ShowURL(base + QStringLiteral("/click_from_app?app_id=") + appshortname +
            QStringLiteral("&license_type=") + edition_id + QStringLiteral("&action=") + action);
}

} // namespace tarnwick

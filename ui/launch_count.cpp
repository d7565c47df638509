/*
 * Counts each store-edition launch in the saved preferences and writes them at once; only the
 * fifth launch opens the review prompt and shows the main window's review link.
 */
#include "ui/launch_count.h"

#include "identity/tarnwick.h"
#include "prefs/xml_preferences.h"
#include "ui/preference_keys.h"
#include "ui/review_us.h"
#include "ui/window1.h"

#include <QLabel>
#include <limits>

void LaunchCount()
{
    if (!tarnwick::store_edition)
        return;
    const int32_t counted = XMLPreferences::GetPrefInteger(PreferenceKeys::kOpenCounter, 0);
    // Stops at the int32 maximum instead of overflowing.
    const int32_t launches = counted < std::numeric_limits<int32_t>::max() ? counted + 1 : counted;
    XMLPreferences::SetPrefInteger(PreferenceKeys::kOpenCounter, launches);
    XMLPreferences::WritePrefFile();
    if (launches == 5) {
        ReviewUs::instance()->show();
        Window1::instance()->review_link()->setVisible(true);
    }
}

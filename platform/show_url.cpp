/*
 * Keeps one replaceable handler in a function-local static that starts as a no-op; ShowURL calls
 * whatever is installed.
 */
#include "platform/show_url.h"

namespace {

void showNothing(const QString&) {}

ShowURLHandler& currentHandler()
{
    static ShowURLHandler handler = showNothing;
    return handler;
}

} // namespace

void ShowURL(const QString& url)
{
    currentHandler()(url);
}

ShowURLHandler SetShowURLHandler(ShowURLHandler handler)
{
    ShowURLHandler previous = std::move(currentHandler());
    // An empty std::function would throw std::bad_function_call when ShowURL called it.
    currentHandler() = handler ? std::move(handler) : ShowURLHandler(showNothing);
    return previous;
}

/*
 * Every MsgBox call goes through one replaceable handler kept in a function-local static. By
 * default it writes the text as UTF-8 to standard error, adds a newline and flushes.
 */
#include "platform/message_box.h"

#include <cstdio>

namespace {

void writeToStandardError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

MsgBoxHandler& currentHandler()
{
    static MsgBoxHandler handler = writeToStandardError;
    return handler;
}

} // namespace

void MsgBox(const QString& text)
{
    currentHandler()(text);
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler)
{
    // Moving out leaves the slot empty only until the next line refills it.
    MsgBoxHandler previous = std::move(currentHandler());
    currentHandler() = handler ? std::move(handler) : MsgBoxHandler(writeToStandardError);
    return previous;
}

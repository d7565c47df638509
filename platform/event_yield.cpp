/*
 * Processes pending events only when a QCoreApplication exists.
 */
#include "platform/event_yield.h"

#include <QCoreApplication>

void cooperativeYield()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

// Linked into marrowind-combine-sh, the build of marrowind-combine that the tests run where
// every runner must use /bin/sh alone: it knows no place of ksh93. (This definition comes
// before the platform library's, which is then not linked.)
#include "platform/shell.h"

std::vector<std::string> ksh93Locations()
{
    return {};
}

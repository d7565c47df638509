#include "platform/shell.h"

// Where ksh93 is installed (Debian's ksh93u+m puts it in /bin, which is /usr/bin on a merged
// system). A file of its own: a build for tests links another list in its place.
std::vector<std::string> ksh93Locations()
{
    return {"/usr/bin/ksh93", "/bin/ksh93"};
}

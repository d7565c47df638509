#pragma once

// Keeps the process's identity as a test found it, for tests that link the identity module.

#include "identity/tarnwick.h"

#include <QString>

namespace testing_support {

// Notes the identity when built and stores it back when destroyed, whatever the test stored
// meanwhile.
class IdentityKeeper
{
public:
    IdentityKeeper()
        : m_name(tarnwick::appname), m_shortName(tarnwick::appshortname),
          m_buildMode(tarnwick::build_mode), m_editionId(tarnwick::edition_id)
    {}
    ~IdentityKeeper() { tarnwick::storeIdentity(m_name, m_shortName, m_buildMode, m_editionId); }
    IdentityKeeper(const IdentityKeeper&) = delete;
    IdentityKeeper& operator=(const IdentityKeeper&) = delete;

private:
    QString m_name;
    QString m_shortName;
    QString m_buildMode;
    QString m_editionId;
};

} // namespace testing_support

#pragma once

#include "platform/IniProfile.h"
#include "platform/Registry.h"

#include <QTemporaryDir>

#include <cstdlib>

namespace sonolux::test {

// Fresh, private win.ini, system.ini and settings store for one test: the
// test's configuration folder is replaced while it lives.
class FreshConfiguration
{
public:
    FreshConfiguration()
    {
        old_ = qgetenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()).constData(), 1);
        RegistryStore::resetInstance();
    }
    ~FreshConfiguration()
    {
        setenv("XDG_CONFIG_HOME", old_.constData(), 1);
        RegistryStore::resetInstance();
    }
    QString winIni() const { return dir_.path() + QStringLiteral("/sonolux/win.ini"); }
    QString systemIni() const { return dir_.path() + QStringLiteral("/sonolux/system.ini"); }

private:
    QByteArray old_;
    QTemporaryDir dir_;
};

} // namespace sonolux::test

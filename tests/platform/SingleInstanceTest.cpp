/*
 * Checks SingleInstance, which holds a named lock so that only one holder succeeds, and where its
 * lock and channel files go depending on the XDG runtime and cache variables. ScopedVariable sets
 * those variables for one case and restores the previous values when it ends.
 */
#include "platform/SingleInstance.h"

#include "tests/support/fixtures/FixtureFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace sonolux;
using sonolux::test::FixtureFolder;

namespace {

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstEnds)
{
    auto first = std::make_unique<SingleInstance>(QStringLiteral("sonolux-test"));
    ASSERT_TRUE(first->acquire());
    SingleInstance second(QStringLiteral("sonolux-test"));
    EXPECT_FALSE(second.acquire());
    // Destroying the first holder releases its lock, so the waiting second can take it.
    first.reset();
    EXPECT_TRUE(second.acquire());
}

// Sets an environment variable (or removes it) for the life of the object.
class ScopedVariable
{
public:
    // Records whether the variable was set, and its old value, before changing it; nullopt unsets
    // it.
    ScopedVariable(const char* name, std::optional<QByteArray> value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        // An empty old_ means the variable was unset before, so it is unset again rather than set
        // to empty.
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

TEST(SingleInstance, WithoutARuntimeFolderTheLockGoesToAPrivateFolderInTheUsersCache)
{
    // Qt reports the owner's bits twice, as Owner and as User when the current user owns the file,
    // so owner-only access is all six flags.
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ExeUser;
    const struct
    {
        const char* what;
        std::optional<QByteArray> runtime;
        bool cacheFolderMadeOpen; // an older run or a tool made it readable by all
    } cases[] = {
        {"no runtime folder in the environment", std::nullopt, false},
        {"an empty runtime folder variable", QByteArray(), false},
        {"the cache folder already exists, open to all", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder cache;
        const QString expectedFolder = cache.path() + QStringLiteral("/sonolux/instance");
        // The folder is made beforehand with group and others let in, so the check below shows
        // existing permissions are tightened, not just set on creation.
        if (c.cacheFolderMadeOpen) {
            ASSERT_TRUE(QDir().mkpath(expectedFolder));
            QFile::setPermissions(expectedFolder, kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup |
                                                      QFile::ReadOther | QFile::ExeOther |
                                                      QFile::WriteOther);
        }
        ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        // The cache home points at the test folder, giving cache/sonolux/instance as the lock
        // folder.
        ScopedVariable cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

        SingleInstance instance(QStringLiteral("sonolux-test"));
        EXPECT_EQ(QFileInfo(instance.lockPath()).absolutePath(), expectedFolder);
        EXPECT_EQ(QFileInfo(instance.channelPath()).absolutePath(), expectedFolder);
        // Whatever it found, the folder ends up owner-only.
        EXPECT_EQ(QFile::permissions(expectedFolder), kOwnerOnly);
        EXPECT_TRUE(instance.acquire());
    }
}

TEST(SingleInstance, TheSessionsRuntimeFolderIsUsedWhenThereIsOne)
{
    FixtureFolder runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedVariable variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    SingleInstance instance(QStringLiteral("sonolux-test"));
    // With a runtime folder set, the lock is a file named after the instance directly inside it.
    EXPECT_EQ(instance.lockPath(), runtime.path() + QStringLiteral("/sonolux-test.lock"));
}

} // namespace

/*
 * Implements the track information port with one settable std::function per method, so each test
 * wires up only the answers and commands it watches. Each override checks whether its function is
 * set: if it is not, a query returns an empty QString, 0 or false, and a command does nothing.
 * Lambdas capture the test's own state, which lets the fakes answer from fields the test changes
 * between calls, and lets commands record what the code under test sent.
 */
#pragma once

#include "tags/widgets/TrackInfoPort.h"

#include <functional>

namespace sonolux::test {

// A track information port a test fills with what it needs; an answer left
// empty is an empty string, a zero or "no", and an unset command does nothing.
struct FakeTrackInfo : TrackInfoPort
{
    // The functions ending in "Is" or "Answers" give answers, and the rest record commands; the
    // callers own anything the lambdas capture, which must outlive this object.
    std::function<QString()> deviceKindIs;
    std::function<QString()> currentPathIs;
    std::function<QString()> cdSectionIs;
    std::function<int()> cdTrackCountIs;
    std::function<int()> cdTrackIs;
    std::function<QString(const QString&, const QString&)> queryAnswers;
    std::function<void(const QString&, const QString&)> sent;
    std::function<void()> closedMedia;
    std::function<void(int)> openedPlayerSetup;
    std::function<void()> openedKaraokeMaker;
    std::function<void(const QString&)> hinted;
    std::function<QString()> displayNameIs;
    std::function<void(const QString&)> displayNameSet;
    std::function<QString()> entryTextIs;
    std::function<bool()> playlistEmptyIs;
    std::function<QString()> moduleInfoIs;

    QString deviceKind() const override { return deviceKindIs ? deviceKindIs() : QString(); }
    QString currentPath() const override { return currentPathIs ? currentPathIs() : QString(); }
    QString cdSection() const override { return cdSectionIs ? cdSectionIs() : QString(); }
    int cdTrackCount() const override { return cdTrackCountIs ? cdTrackCountIs() : 0; }
    int cdTrack() const override { return cdTrackIs ? cdTrackIs() : 0; }
    QString query(const QString& command, const QString& item) override
    {
        return queryAnswers ? queryAnswers(command, item) : QString();
    }
    void send(const QString& command, const QString& parameters) override
    {
        if (sent)
            sent(command, parameters);
    }
    void closeMedia() override
    {
        if (closedMedia)
            closedMedia();
    }
    void openPlayerSetup(int tab) override
    {
        if (openedPlayerSetup)
            openedPlayerSetup(tab);
    }
    void openKaraokeMaker() override
    {
        if (openedKaraokeMaker)
            openedKaraokeMaker();
    }
    void showHint(const QString& hint) override
    {
        if (hinted)
            hinted(hint);
    }
    QString displayName() const override { return displayNameIs ? displayNameIs() : QString(); }
    void setDisplayName(const QString& name) override
    {
        if (displayNameSet)
            displayNameSet(name);
    }
    QString entryText() const override { return entryTextIs ? entryTextIs() : QString(); }
    // The && short-circuit makes an unset function read as false, not as a call on an empty
    // std::function.
    bool playlistEmpty() const override { return playlistEmptyIs && playlistEmptyIs(); }
    QString moduleInfo() override { return moduleInfoIs ? moduleInfoIs() : QString(); }
};

} // namespace sonolux::test

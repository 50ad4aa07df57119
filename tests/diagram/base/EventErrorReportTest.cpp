// The last resort for an error caught around an event: the designer hears of
// it once, and the report itself can never fail the program.

#include "EventErrorReport.h"

#include <QEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(EventErrorReportTest, ReportsOnceAndNeverDuringAPaintOrAnotherReport)
{
    TEventErrorReport report;
    QStringList told;
    const QEvent key(QEvent::KeyPress), paint(QEvent::Paint), timer(QEvent::Timer);
    const TEventErrorReport::THandler handler = [&](const QString &message) {
        told << message;
        // An error while the message box is up is only logged.
        report.Report(&timer, QStringLiteral("nested"), handler);
    };
    report.Report(&key, QStringLiteral("Stream read error"), handler);
    report.Report(&paint, QStringLiteral("while painting"), handler);
    report.Report(&timer, QStringLiteral("later"), nullptr);
    EXPECT_EQ(told, QStringList{QStringLiteral("Stream read error")});

    report.Report(&timer, QStringLiteral("again"), handler);
    EXPECT_EQ(told.size(), 2) << "the next event's error is told again";
}

TEST(EventErrorReportTest, AReporterThatFailsIsOnlyLogged)
{
    TEventErrorReport report;
    const QEvent key(QEvent::KeyPress);
    int calls = 0;
    const TEventErrorReport::THandler failing = [&](const QString &) {
        ++calls;
        throw std::runtime_error("while reporting");
    };
    EXPECT_NO_THROW(report.Report(&key, QStringLiteral("first"), failing));
    EXPECT_NO_THROW(report.Report(&key, QStringLiteral("second"), failing));
    EXPECT_EQ(calls, 2) << "a failed report does not silence the next";
}

} // namespace

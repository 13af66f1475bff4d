#pragma once

// A test of the whole editor in a home of its own: its own settings folder and
// XDG data folder, and an executable path in the build folder, beside the
// interface word list. Each test starts from nothing and leaves nothing behind.
#include "editor/shell/program_start.h"

#include "support/temp_dir.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class EditorHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(config_.path().string()));
        oldData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data_.path().string().c_str());
        setCommandLine({});
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldData_);
        brixo::SetProgramStart(QCoreApplication::applicationFilePath(), {});
    }

    // The editor is started from the build folder with these parameters.
    static void setCommandLine(const QStringList& params)
    {
        brixo::SetProgramStart(QStringLiteral(BRIXO_BUILD_DIR "/brixo-editor"), params);
    }

    std::string settingsFile() const { return config_.file("Brixo Editor/Brixo Editor.ini"); }

    void writeSettings(const std::string& ini) const
    {
        std::filesystem::create_directories(config_.path() / "Brixo Editor");
        config_.write("Brixo Editor/Brixo Editor.ini", ini);
    }
    void storeLanguage(int language) const
    {
        writeSettings("[General]\nLanguage=" + std::to_string(language) + "\n");
    }

    TempDir config_;
    TempDir data_;
    TempDir files_;

private:
    QByteArray oldData_;
};

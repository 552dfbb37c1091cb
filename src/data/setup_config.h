#pragma once
// "config.ini", section "Setup": the database choice, the CAM program, window placement and a few switches.

#include <QString>

class DataFolder;

struct SetupConfig {
    bool fileExists = false;
    QString databaseName; // lower-cased on reading
    bool listDbNames = false;
    bool sumReadOnly = false;
    int debug = 0;
    int top = 0, left = 0, width = 0, height = 0;
    QString camProgram;
    bool dxfTwice = false;
    bool dxfCount = false;
    bool brantel = false;

    bool operator==(const SetupConfig&) const = default;
};

// The values of a config.ini that holds every key at its default.
SetupConfig DefaultSetupConfig();

// A missing file reads every value empty, 0 or false; a key missing from an existing file, or one
// whose value is not of its type, takes its default. False, with a message, only when the file
// exists and cannot be read.
bool ReadSetupConfig(const QString& path, SetupConfig& config, QString* error);

// The three writers; each changes only its own keys and keeps every other line of the file. The file is
// replaced in one step, so a failed write leaves the old one as it was.
bool SaveDatabaseName(const DataFolder& folder, const QString& databaseName, QString* error);
bool SaveMachineSettings(const DataFolder& folder, const SetupConfig& config, QString* error);
bool SaveWindowPlacement(const DataFolder& folder, const SetupConfig& config, QString* error);

// Writes a config.ini holding every key at its default, unless one exists.
bool WriteDefaultSetupConfig(const DataFolder& folder, QString* error);

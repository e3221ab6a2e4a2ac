#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The command line of quillora-cli: a command, its words, and options
// ("--name", "--name value" or "--name=value") anywhere after the command;
// "--" ends the options.
struct Arguments {
    QString command;
    QStringList words;             // everything after the command that is no option
    QMap<QString, QString> values; // options with a value, by name without "--"
    QStringList flags;             // options without a value, by name without "--"

    bool has(const QString &flag) const { return flags.contains(flag); }
};

// What each option of a command takes.
struct OptionRules {
    QStringList flags;      // options without a value
    QStringList valueNames; // options that take one value
};

// Splits the words after the program's name. Options the command does not
// know, and value options without a value (the next word is another
// option), make it fail with the problem in error.
bool ParseArguments(const QStringList &words, const OptionRules &rules, Arguments &parsed, QString &error);

// Whether the words ask for --json output (before any "--").
bool WantsJson(const QStringList &words);

// The options each command accepts ("--json", "--help" and "--version"
// count for all).
OptionRules OptionsOf(const QString &command);

#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

// Runs the benchmarks of a program that shows windows: offscreen unless
// QT_QPA_PLATFORM says otherwise, with the application alive throughout.
inline void runWindowBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

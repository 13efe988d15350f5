#pragma once

#include <QString>

// The CPU time, user and system, this process has used, in seconds.
double cpuDesteProcesso();

// The CPU time the rig's Firebird server process has used since the last zera(), read from
// /proc: the process is named by the pid file the rig keeps beside its rig.env.
class CpuServidor
{
public:
    CpuServidor();
    void zera();
    double segundos() const;

private:
    double total() const;

    QString estado_; // /proc/<pid>/stat
    double inicio_ = 0;
};

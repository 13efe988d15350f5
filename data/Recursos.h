#pragma once

// Registers the pictures and DDL scripts compiled into the library; every program calls it first.
void iniciaRecursos();

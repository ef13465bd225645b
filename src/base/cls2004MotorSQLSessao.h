#pragma once

#include <QString>

class cls2004MotorSQL;

// Session statements of the dialect, for the few callers that set up their own connection.

// The statement that has every later run of a kept prepared statement planned for its own
// values (PostgreSQL turns a statement run five times to a plan for any values, which reads a
// whole table where the values would have picked a few rows by index); empty on the engines
// that plan per run or keep no plans.
QString PlanForEachRun(const cls2004MotorSQL &motor);

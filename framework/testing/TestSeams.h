#pragma once
// What a test can put in place of the user and the clock. Every modal box and
// dialog, every timer request and every wait goes through these.
#include "framework/testing/AnswerSeams.h"
#include "framework/testing/FolderSeams.h"
#include "framework/testing/InputSeams.h"
#include "framework/testing/LoopSeams.h"
#include "framework/testing/MenuSeams.h"
#include "framework/testing/ReadingSeams.h"

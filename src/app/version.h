#pragma once
// The version both programs print for --version: the project's, set by the build.

const char* KorvelVersion();

// The one registration order of the utility names: the order the module registers them in
// and "Util::enumAPIs" lists them. Every name any family answers appears here exactly once;
// names sharing a handler stand where each was registered. The two Chinese aliases are GBK
// bytes (the system's strings are code page 936).
#include "family.h"

namespace util {
namespace {

constexpr const char* kOrder[] = {
    // module frame
    "PhyModule::queryLogicModules", "Runtime::getDirectCallInfo",
    // lock and event objects
    "Util::newLock", "Util::newEvent",
    // console, dialogs, cursors, speech and sound
    "Util::playMidiFile", "Util::closeCurrrentMidiDevice", "Util::playSoundFile",
    // numbers, constants and conversions
    "Util::getE", "Util::getPI", "Util::getSqrt2", "Util::getMinReal", "Util::getMaxReal",
    "Util::getMinInt", "Util::getMaxInt", "Util::getUlp",
    // objects, output and diagnostics
    "Util::getSep",
    // strings
    "Util::getLetters", "Util::getLowercase", "Util::getUppercase", "Util::getDigits",
    "Util::getHexdigits", "Util::getOctdigits", "Util::getPunctuation", "Util::getPrintable",
    "Util::getWhitespace",
    // objects, output and diagnostics
    "Util::getLineEndMark", "Util::getSize", "Util::getSizeExt", "Util::getElement",
    "Util::getEle", "Util::getElementPtr", "Util::getElePtr", "Util::getSubset",
    "Util::getLeft", "Util::getRight", "Util::getRightFrom",
    // numbers, constants and conversions
    "Util::toReal", "Util::toInt", "Util::toString", "Util::toStringWithFormat", "Util::toBin",
    "Util::toOct", "Util::toDec", "Util::toHex",
    // strings
    "Util::toUpper", "Util::toLower", "Util::toCapitalize", "Util::toCenter", "Util::toLeft",
    "Util::toRight", "Util::trancCenter", "Util::trancLeft", "Util::trancRight",
    // numbers, constants and conversions
    "Util::toDegrees", "Util::toRadians",
    // strings
    "Util::mergeToString", "Util::trim", "Util::trimLeft", "Util::trimRight", "Util::reverse",
    // numbers, constants and conversions
    "Util::randomReal", "Util::randomInt", "Util::rand",
    // operators, arithmetic, comparisons and type tests
    "Util::compare", "Util::==", "Util::!=", "Util::<", "Util::<=", "Util::>", "Util::>=",
    "Util::and", "Util::or", "Util::add", "Util::sub", "Util::negative", "Util::not",
    "Util::mul", "Util::div", "Util::mod", "Util::abs", "Util::min", "Util::max", "Util::swap",
    // strings
    "Util::swapCase",
    // operators, arithmetic, comparisons and type tests
    "Util::ceil", "Util::floor", "Util::round", "Util::factorial", "Util::F",
    "Util::permutation", "Util::P", "Util::combination", "Util::C", "Util::exp", "Util::expm1",
    "Util::log", "Util::log1p", "Util::log10", "Util::pow", "Util::sqrt", "Util::cbrt",
    "Util::frexp", "Util::ldexp", "Util::acos", "Util::asin", "Util::atan", "Util::atan2",
    "Util::cos", "Util::sin", "Util::tan", "Util::hypot", "Util::cosh", "Util::sinh",
    "Util::tanh", "Util::gamma", "Util::lgamma", "Util::=", "Util::+=", "Util::-=", "Util::*=",
    "Util::/=", "Util::++", "Util::--",
    // strings
    "Util::spliteToLines", "Util::spliteToTokens", "Util::spliteToChars",
    // text encodings
    "Util::gbjtToGbft", "Util::gbftToGbjt", "Util::gbToBig5", "Util::gbToUtf8",
    "Util::big5ToGb", "Util::big5ToUtf8", "Util::utf8ToGb", "Util::utf8ToBig5",
    // objects, output and diagnostics
    "Util::newObject", "Util::newNullObject", "Util::newArray", "Util::newVector",
    "Util::newMap", "Util::newFIFO", "Util::newStack", "Util::deleteObject",
    "Util::deleteArray", "Util::deleteVector", "Util::deleteMap", "Util::deleteFIFO",
    "Util::deleteStack", "Util::setSep", "Util::trace", "Util::traceLine", "Util::traceLn",
    "Util::print", "Util::echo", "Util::printLine", "Util::printLn",
    "Util::\xB4\xF2\xD3\xA1\xD0\xD0" /* Util::打印行 */, "Util::echoLine", "Util::echoLn",
    // console, dialogs, cursors, speech and sound
    "Util::waitingForKey",
    // processes, sessions and network
    "Util::system", "Util::winExec", "Util::shellExecute", "Util::clearScreen",
    // files and directories
    "Util::getDiskSpace", "Util::getDiskFreeSpace", "Util::getLogicalDrives",
    "Util::getDriveType", "Util::createDir", "Util::createDirectory", "Util::deleteDir",
    "Util::deleteDirectory", "Util::deleteFile", "Util::renameFile", "Util::moveFile",
    "Util::copyFile", "Util::readTextFile", "Util::writeTextFile", "Util::appendTextFile",
    // strings
    "Util::joinStrings",
    // objects, output and diagnostics
    "Util::assert", "Util::\xB6\xCF\xD1\xD4" /* Util::断言 */, "Util::assureObject",
    // program paths and folders
    "Util::getExeDir", "Util::getExeDirectory", "Util::getExePath", "Util::getPrvDir",
    "Util::getPrvDirectory", "Util::getPrvPath", "Util::getExeName", "Util::getCurrentDir",
    "Util::getCurrentDirectory", "Util::getCurrentPath",
    // files and directories
    "Util::getFileSize",
    // checksums
    "Util::calFileMd5", "Util::calFileCrc32",
    // program paths and folders
    "Util::getFullPath", "Util::getSystemDirectory", "Util::getSystemDir",
    "Util::getWindowsDirectory", "Util::getWindowsDir", "Util::getTempDirectory",
    "Util::getTempDir",
    // processes, sessions and network
    "Util::getComputerName", "Util::getCurrentUserName", "Util::getEnvVar", "Util::setEnvVar",
    // files and directories
    "Util::findDirs", "Util::findFiles",
    // program paths and folders
    "Util::stdPath", "Util::stdWindowsPath", "Util::splitePath", "Util::setCurrentDir",
    "Util::setCurrentDirectory",
    // operators, arithmetic, comparisons and type tests
    "Util::isNone", "Util::isNumber", "Util::isInt", "Util::isReal", "Util::isString",
    "Util::isMethod", "Util::isObject", "Util::isNULL", "Util::isEmpty", "Util::isPositive",
    "Util::isNegtive", "Util::isZero", "Util::isNaN", "Util::isInf",
    // files and directories
    "Util::isFileExist",
    // colours
    "Util::RGB", "Util::toRGB", "Util::toColorString", "Util::ajustBright", "Util::brightest",
    "Util::getColors", "Util::getR", "Util::getG", "Util::getB",
    // data-store services
    "Util::newIniObj", "Util::newIniObject", "Util::newOdbcObj", "Util::newOdbcObject",
    "Util::newSQLite3Obj", "Util::newSQLite3Object", "Util::newStdDA3Obj",
    "Util::newStdDA3Object", "Util::delIniObj", "Util::deleteIniObject", "Util::delOdbcObj",
    "Util::deleteOdbcObject", "Util::delSQLite3Obj", "Util::deleteSQLite3Object",
    "Util::delStdDA3Obj", "Util::deleteStdDA3Object", "Util::loadLDLString",
    "Util::loadLDLFile", "Util::loadLISTString", "Util::loadLISTFile",
    "Util::loadLISTEXTString", "Util::loadLISTEXTFile",
    // module frame
    "Util::injectAPI",
    // time
    "Util::getTickCount", "Util::sleep",
    // processes, sessions and network
    "Util::getHostName", "Util::domainToIp", "Util::enumLocalIps", "Util::enumNeighbours",
    "Util::enumLocalSessions", "Util::logoffLocalSession", "Util::enumLocalProcs",
    "Util::enumProcModules", "Util::enumProcThreads", "Util::getProcID",
    // compression and archives
    "Util::compressFile", "Util::uncompressFile",
    // files and directories
    "Util::createEmptyFile", "Util::readFile", "Util::writeFile", "Util::appendFile",
    // compression and archives
    "Util::compress", "Util::uncompress",
    // checksums
    "Util::calMd5", "Util::calCrc32",
    // time
    "Util::getClock", "Util::getCurrentTime", "Util::getCurrentDate", "Util::getYear",
    "Util::getMonth", "Util::getDay", "Util::getHour", "Util::getMinute", "Util::getSecond",
    "Util::toSeconds", "Util::getDayOfWeek",
    // processes, sessions and network
    "Util::findProc", "Util::createProc", "Util::killProc",
    // spreadsheets and downloads
    "Util::downloadFile", "Util::readExcelFile", "Util::readExcelFileAndCellToString",
    "Util::downloadURL",
    // module frame
    "Util::enumAPIs",
    // objects, output and diagnostics
    "Util::strlen",
    // console, dialogs, cursors, speech and sound
    "Util::isKeyboardHit", "Util::getch", "Util::getche", "Util::asc", "Util::chr",
    // strings
    "Util::spliteToSubStrings", "Util::toHtmlString",
    // console, dialogs, cursors, speech and sound
    "Util::gets",
    // program paths and folders
    "Util::getFileDir",
    // strings
    "Util::compareNoCase",
    // program paths and folders
    "Util::getYubFullPath",
    // console, dialogs, cursors, speech and sound
    "Util::messageBox",
    // strings
    "Util::strcmp", "Util::stricmp", "Util::strncmp", "Util::strnicmp",
    // console, dialogs, cursors, speech and sound
    "Util::speak", "Util::pauseSpeak", "Util::resumeSpeak", "Util::endSpeak",
    "Util::waitingSpeakFinish",
    // strings
    "Util::decompose",
    // console, dialogs, cursors, speech and sound
    "Util::alert", "Util::selectFile", "Util::selectColor",
    // strings
    "Util::findSubstringAddr", "Util::findSubstringAddrNoCase",
    // console, dialogs, cursors, speech and sound
    "Util::beginWaitCursor", "Util::endWaitCursor", "Util::loadSystemCursor",
    "Util::loadCursorFromFile", "Util::getCursor", "Util::setCursor", "Util::showCursor",
    "Util::hideCursor", "Util::destroyCursor", "Util::setApp", "Util::getApp",
    "Util::getCursorPos",
    // strings
    "Util::isHeadMatch", "Util::isHeadMatchNoCase", "Util::isTailMatch",
    "Util::isTailMatchNoCase", "Util::isContain", "Util::isContainNoCase",
    // files and directories
    "Util::findExecutable", "Util::getFileInfo",
    // objects, output and diagnostics
    "Util::ifElseSmart",
    // strings
    "Util::replaceSubStrings",
};

}  // namespace

std::span<const char* const> utilNameOrder() { return kOrder; }

}  // namespace util

/*
 * Turns a numeric MCI error code into the English sentence shown for it. The single function looks
 * the code up in a table built on first use and returns an empty string for any code the table
 * lacks, so a caller can tell a known code from an unknown one. The success code has its own
 * sentence, so a result of no error still produces text rather than an empty string.
 */
#include "media/mci/MciErrors.h"

#include <QHash>

namespace sonolux {

// Each call looks the code up once and converts the stored text into a new QString, so the caller
// may keep or change the result without touching the table.
QString MciErrorText(long code)
{
    // A function-local static, so the hash is built on the first call and reused afterwards; C++
    // guarantees that this first construction happens only once, even when two threads make the
    // first call together. The values are pointers to string literals, so the table copies no text
    // and frees nothing. To add a code, append one pair; the order of the entries has no effect on
    // lookup.
    static const QHash<long, const char*> texts = {
        {MCI_NO_ERROR, "The specified command was carried out."},
        {MCIERR_INVALID_DEVICE_ID, "Invalid MCI device ID. Use the ID returned when opening the "
                                   "MCI device."},
        {MCIERR_UNRECOGNIZED_KEYWORD, "The driver cannot recognize the specified command "
                                      "parameter."},
        {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
        {MCIERR_HARDWARE, "There is a problem with your media device. Make sure it is working "
                          "correctly or contact the device manufacturer."},
        {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by "
                                     "MCI."},
        {MCIERR_OUT_OF_MEMORY, "Not enough memory available for this task."},
        {MCIERR_DEVICE_OPEN, "The device name is already being used as an alias by this "
                             "application. Use a unique alias."},
        {MCIERR_CANNOT_LOAD_DRIVER, "The specified device driver could not be loaded."},
        {MCIERR_MISSING_COMMAND_STRING, "The command string is empty."},
        {MCIERR_PARAM_OVERFLOW, "The output string was too large to fit in the return buffer."},
        {MCIERR_MISSING_STRING_ARGUMENT, "The specified command requires a character-string "
                                         "parameter. Please provide one."},
        {MCIERR_BAD_INTEGER, "The specified integer is invalid for this command."},
        {MCIERR_PARSER_INTERNAL, "The device driver returned an invalid return type."},
        {MCIERR_DRIVER_INTERNAL, "There is a problem with the device driver."},
        {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter. Please supply "
                                   "one."},
        {MCIERR_UNSUPPORTED_FUNCTION, "The MCI device you are using does not support the "
                                      "specified command."},
        {MCIERR_FILE_NOT_FOUND, "Cannot find the specified file. Make sure the path and filename "
                                "are correct."},
        {MCIERR_DEVICE_NOT_READY, "The device driver is not ready."},
        {MCIERR_INTERNAL, "A problem occurred in initializing MCI."},
        {MCIERR_DRIVER, "There is a problem with the device driver. The driver has closed."},
        {MCIERR_CANNOT_USE_ALL, "Cannot use 'all' as the device name with the specified "
                                "command."},
        {MCIERR_MULTIPLE, "Errors occurred in more than one device."},
        {MCIERR_EXTENSION_NOT_FOUND, "Cannot determine the device type from the given filename "
                                     "extension."},
        {MCIERR_OUTOFRANGE, "The specified parameter is out of range for the specified "
                            "command."},
        {MCIERR_FLAGS_NOT_COMPATIBLE, "The specified parameters cannot be used together."},
        {MCIERR_FILE_NOT_SAVED, "Cannot save the specified file. Make sure you have enough disk "
                                "space or are still connected to the network."},
        {MCIERR_DEVICE_TYPE_REQUIRED, "Cannot find the specified device. Make sure it is "
                                      "installed or that the device name is spelled correctly."},
        {MCIERR_DEVICE_LOCKED, "The specified device is now being closed. Wait a few seconds, "
                               "and then try again."},
        {MCIERR_DUPLICATE_ALIAS, "The specified alias is already being used in this "
                                 "application. Use a unique alias."},
        {MCIERR_BAD_CONSTANT, "The specified parameter is invalid for this command."},
        {MCIERR_MUST_USE_SHAREABLE, "The device driver is already in use. To share it, use the "
                                    "'shareable' parameter with each 'open' command."},
        {MCIERR_MISSING_DEVICE_NAME, "The specified command requires an alias, file, driver, or "
                                     "device name. Please supply one."},
        {MCIERR_BAD_TIME_FORMAT, "The specified value for the time format is invalid."},
        {MCIERR_NO_CLOSING_QUOTE, "A closing double-quotation mark is missing from the parameter "
                                  "value. Please supply one."},
        {MCIERR_DUPLICATE_FLAGS, "A parameter or value was given twice. Give it only "
                                 "once."},
        {MCIERR_INVALID_FILE, "The specified file cannot be played on the specified MCI device. "
                              "The file may be corrupt, or not in the correct format."},
        {MCIERR_NULL_PARAMETER_BLOCK, "A null parameter block was passed to MCI."},
        {MCIERR_UNNAMED_RESOURCE, "Cannot save an unnamed file. Supply a filename."},
        {MCIERR_NEW_REQUIRES_ALIAS, "You must specify an alias when using the 'new' parameter."},
        {MCIERR_NOTIFY_ON_AUTO_OPEN, "Cannot use the 'notify' flag with auto-opened devices."},
        {MCIERR_NO_ELEMENT_ALLOWED, "Cannot use a filename with the specified device."},
        {MCIERR_NONAPPLICABLE_FUNCTION, "Cannot carry out the commands in the order specified. "
                                        "Correct the command sequence, and then try again."},
        {MCIERR_ILLEGAL_FOR_AUTO_OPEN, "Cannot carry out the specified command on an auto-opened "
                                       "device. Wait until the device is closed, and then try "
                                       "again."},
        {MCIERR_FILENAME_REQUIRED, "The filename is invalid. Make sure the filename is not "
                                   "longer than 8 characters, followed by a period and an "
                                   "extension."},
        {MCIERR_EXTRA_CHARACTERS, "Cannot specify extra characters after a string enclosed in "
                                  "quotation marks."},
        {MCIERR_DEVICE_NOT_INSTALLED, "The specified device is not installed on the system. Use "
                                      "the Drivers option in Control Panel to install the "
                                      "device."},
        {MCIERR_GET_CD, "Cannot access the specified file or MCI device. Try changing "
                        "directories or restarting your computer."},
        {MCIERR_SET_CD, "Cannot access the specified file or MCI device because the application "
                        "cannot change directories."},
        {MCIERR_SET_DRIVE, "Cannot access specified file or MCI device because the application "
                           "cannot change drives."},
        {MCIERR_DEVICE_LENGTH, "Specify a device or driver name that is less than 79 "
                               "characters."},
        {MCIERR_DEVICE_ORD_LENGTH, "Specify a device or driver name that is less than 69 "
                                   "characters."},
        {MCIERR_NO_INTEGER, "The specified command requires an integer parameter. Please provide "
                            "one."},
        {MCIERR_WAVE_OUTPUTSINUSE, "All wave devices that can play files in the current format "
                                   "are in use. Wait until a wave device is free, and then try "
                                   "again."},
        {MCIERR_WAVE_OUTPUTSUNSUITABLE, "No wave device that can play files in the current "
                                        "format is installed."},
        {MCIERR_SEQ_NOMIDIPRESENT, "There are no MIDI devices installed on the system."},
        {MCIERR_NO_WINDOW, "There is no display window."},
        {MCIERR_CREATEWINDOW, "Could not create or use window."},
        {MCIERR_FILE_READ, "Cannot read the specified file. Make sure the file is still present, "
                           "or check your disk or network connection."},
        {MCIERR_FILE_WRITE, "Cannot write to the specified file. Make sure you have enough disk "
                            "space or are still connected to the network."},
        {MCIERR_NO_IDENTITY, "The device has no identity to report."},
    };
    // constFind on the const hash yields a const iterator, and comparing it with constEnd tells a
    // missing code from a present one without inserting a default entry, as operator[] on a
    // non-const hash would.
    const auto it = texts.constFind(code);
    // An unknown code yields a null, empty QString. fromLatin1 reads each byte as one character,
    // which for these ASCII texts gives the sentence exactly as written.
    return it == texts.constEnd() ? QString() : QString::fromLatin1(*it);
}

} // namespace sonolux

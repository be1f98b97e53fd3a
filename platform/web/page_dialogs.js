// The browser's own dialogs, modal as the program's are: alert for a
// message box, prompt for the save dialog's name.
mergeInto(LibraryManager.library, {
  ondrava_alert: function (text) { window.alert(UTF8ToString(text)); },

  ondrava_prompt__deps: ['malloc'],
  ondrava_prompt: function (question, initial) {
    const answer = window.prompt(UTF8ToString(question), UTF8ToString(initial));
    if (answer === null) return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const copy = _malloc(size);
    stringToUTF8(answer, copy, size);
    return copy;
  },
});

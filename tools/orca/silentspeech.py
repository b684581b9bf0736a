"""A speech server for Orca that speaks nothing and writes each utterance, with its time, to $ORCA_SPEECH_LOG."""
import os
import time

from orca import speechserver

_log = open(os.environ["ORCA_SPEECH_LOG"], "a", buffering=1, encoding="utf-8")
_start = time.monotonic()


def _write(kind, text, interrupt=None):
    mark = "" if interrupt is None else (" [interrupt]" if interrupt else "")
    _log.write("%8.3f %s%s: %s\n" % (time.monotonic() - _start, kind, mark, text))


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["silent", "silent"]

    def getVoiceFamilies(self):
        return []

    def speakCharacter(self, character, acss=None):
        _write("char", character)

    def speakKeyEvent(self, event, acss=None):
        _write("key", event.getKeyName())

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            _write("speak", text, interrupt)

    def sayAll(self, utteranceIterator, progressCallback):
        for context, acss in utteranceIterator:
            _write("sayall", context.utterance)

    def stop(self):
        _write("stop", "")

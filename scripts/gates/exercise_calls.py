"""Calls by name for the exercise scripts beside this file: each function of
a module is called through one of these, so that the script can tell in the
end which ones it never called."""


class Calls:
    def __init__(self, module):
        self.module = module
        self.called = set()

    def call(self, name, *args):
        self.called.add(name)
        return getattr(self.module, name)(*args)

    def raises(self, error, name, *args, text=None, starts=None):
        """Calls and expects error, its message text or its start if given."""
        try:
            self.call(name, *args)
        except error as raised:
            message = str(raised)
            assert text is None or message == text, (name, message)
            assert starts is None or message.startswith(starts), (name, message)
        else:
            raise AssertionError(f"{name}{args!r} did not raise {error.__name__}")

    def missing(self):
        """The module's functions not called yet, in the order of its table."""
        return [name for name in vars(self.module) if not name.startswith("__") and name not in self.called]

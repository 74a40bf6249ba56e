#!/usr/bin/env python3
"""A whole run of the program in a VTE terminal with a real screen reader (Orca, set up by
tests/screen-reader-terminal), typed with xdotool, and what the speech synthesizer was given after
each key, read from the log its stand-in keeps; then the checks of what was heard against the
console model (compat_model_screens --shell).

Usage: heard_terminal_run.py SPEECH_LOG OUTPUT_JSON MODEL_SCREENS COMMAND, in the X display and
D-Bus session of the screen reader, with the terminal's shell focused; COMMAND is typed there."""

import json
import re
import subprocess
import sys
import time

speech_log, output, model_path, command = sys.argv[1:5]


def utterances():
    """Each utterance ends with a NUL in the log."""
    with open(speech_log, 'rb') as log:
        return log.read().decode('utf-8', 'replace').split('\0')[:-1]


def wait_quiet(limit=60.0):
    """Waits until the synthesizer has been given nothing new for as long as the stand-in takes to
    say the last utterance (10 ms a character) and 700 ms more."""
    start = time.monotonic()
    count = len(utterances())
    since = time.monotonic()
    while True:
        time.sleep(0.1)
        now = utterances()
        if len(now) != count:
            count = len(now)
            since = time.monotonic()
        last = now[-1] if now else ''
        if time.monotonic() - since >= 0.7 + len(last) * 0.01:
            return
        if time.monotonic() - start > limit:
            raise RuntimeError(f'speech still going after {limit} s')


def wait_for(text, limit=30.0):
    start = time.monotonic()
    while not any(text in said for said in utterances()):
        if time.monotonic() - start > limit:
            raise RuntimeError(f'"{text}" not heard within {limit} s; heard: {utterances()!r}')
        time.sleep(0.1)


def wait_for_more(count, limit=30.0):
    start = time.monotonic()
    while len(utterances()) == count:
        if time.monotonic() - start > limit:
            raise RuntimeError(f'nothing heard within {limit} s')
        time.sleep(0.1)


# A key as xdotool names it.
X_KEYS = {' ': 'space', '\r': 'Return'}


def press(key):
    """Held a tenth of a second, as a hand holds it: Orca echoes a letter typed in a terminal when
    the key is let go, if the letter is on the screen by then."""
    name = X_KEYS.get(key, key)
    subprocess.run(['xdotool', 'keydown', name], check=True)
    time.sleep(0.1)
    subprocess.run(['xdotool', 'keyup', name], check=True)


def run_to_report(female, male, female_answers, male_answers):
    return [' ', ' ', *female, '\r', *male, '\r', ' ', *female_answers, ' ', ' ', *male_answers, ' ']


# The first run is heard screen by screen; the second is typed without waiting for the speech
# between its answers, as a user who knows the questions would, and heard where it is waited for.
FIRST_RUN = run_to_report('jane doe', 'john doe', '12345' * 5, '3' * 25) + ['a']
SECOND_NAMES = [' ', ' ', *'ann lee', '\r', *'bob ray', '\r', ' ']
SECOND_ANSWERS = [*'2' * 25, ' ', ' ', *'4' * 24, '1']
SECOND_RUN = SECOND_NAMES + SECOND_ANSWERS + [' ', 'q', 'x']
KEYS = FIRST_RUN + SECOND_RUN
UNHEARD = range(len(FIRST_RUN) + len(SECOND_NAMES), len(FIRST_RUN) + len(SECOND_NAMES) + len(SECOND_ANSWERS))


def type_and_listen():
    """What was heard after the command and after each key: [{after, said}]."""
    wait_for('Terminal')
    wait_quiet()
    subprocess.run(['xdotool', 'type', '--delay', '50', command], check=True)
    wait_quiet()
    before = len(utterances())
    press('\r')
    wait_for_more(before)
    wait_quiet()
    heard = [{'after': 'the command', 'said': utterances()[before:]}]
    for step, key in enumerate(KEYS):
        before = len(utterances())
        press(key)
        if step in UNHEARD:
            time.sleep(0.15)
        else:
            wait_quiet()
        heard.append({'after': repr(key), 'said': utterances()[before:]})
    return heard


def model_screens():
    """The screens the console model shows while it waits for each key, screen 0 before the first;
    the final key ends the program, so it has no screen."""
    script = ''.join(f'{ord(key):02x}\n' for key in KEYS[:-1])
    result = subprocess.run([model_path, '--shell'], input=script, capture_output=True, text=True, check=True)
    return json.loads(result.stdout)


def text_of(said):
    """What was heard after a step, as one text: utterances joined, blanks run together."""
    return re.sub(r'\s+', ' ', ' '.join(said)).strip()


def heard_in_order(said, lines, what):
    text = text_of(said)
    at = 0
    for line in lines:
        line = re.sub(r'\s+', ' ', line).strip()
        found = text.find(line, at)
        if found < 0:
            raise AssertionError(f'{what}: "{line}" not heard in order in {text!r}')
        at = found + len(line)


# The characters that frame a screen, left out of what is read of it.
DECORATION = re.compile('[\u2190-\u21ff\u2300-\u23ff\u2500-\u27bf]')


def question_rows(screen):
    """The rows of a question screen from "QUESTION #" to its fifth answer, as the model's grid
    shows them, or None on a screen with no question."""
    rows = [re.sub(r'\s+', ' ', DECORATION.sub(' ', row)).strip() for row in screen['text']]
    first = next((i for i, row in enumerate(rows) if row.startswith('QUESTION #')), None)
    if first is None:
        return None
    last = next(i for i, row in enumerate(rows) if row.startswith('<5>'))
    return [row for row in rows[first:last + 1] if row]


def main():
    heard = type_and_listen()
    with open(output, 'w', encoding='utf-8') as out:
        json.dump(heard, out, indent=1)
    screens = model_screens()
    failures = []

    def check(name, body):
        try:
            body()
            print(f'ok - terminal: {name}')
        except AssertionError as error:
            failures.append(name)
            print(f'not ok - terminal: {name}\n  ' + str(error).replace('\n', '\n  '))

    def title():
        heard_in_order(heard[0]['said'], screens[0]['told'], 'the title')

    def every_screen_heard():
        for step, entry in enumerate(heard[:len(FIRST_RUN) + 1]):
            heard_in_order(entry['said'], screens[step]['told'], f'after {entry["after"]} (step {step})')

    def every_question():
        questions = 0
        for step, entry in enumerate(heard[:len(FIRST_RUN) + 1]):
            rows = question_rows(screens[step])
            if rows is not None:
                answers = [row[:4] for row in rows if re.match(r'<\d> ', row)]
                assert answers == ['<1> ', '<2> ', '<3> ', '<4> ', '<5> '], f'step {step}: the model shows {rows}'
                heard_in_order(entry['said'], rows, f'question after step {step}')
                questions += 1
        assert questions == 50, f'{questions} question screens, not 50'

    def typed_names():
        for first, name in ((3, 'jane doe'), (12, 'john doe'), (len(FIRST_RUN) + 3, 'ann lee')):
            for offset, letter in enumerate(name):
                entry = heard[first + offset]
                said = text_of(entry['said'])
                assert said == ('space' if letter == ' ' else letter), \
                    f'after {entry["after"]} of "{name}": heard {said!r}'

    def reports():
        heard_in_order(heard[len(FIRST_RUN) - 1]['said'], [
            'VARIANCE IN ANSWERS equals 32', 'COMPATIBILITY RATING equals 68 percent', 'POOR',
            'You vary greatly in your sexual attitudes and needs.', 'Enter <Q> to quit or <A> to run the program again.'
        ], 'the first report')
        # The second run's, as the model tells it.
        told = screens[len(KEYS) - 2]['told']
        assert any(' equals ' in line and ' percent' in line for line in told), f'the model told {told}'
        heard_in_order(heard[len(KEYS) - 2]['said'], told, 'the second report')

    def second_run():
        heard_in_order(heard[len(FIRST_RUN)]['said'], screens[len(FIRST_RUN)]['told'], 'the title after A')
        heard_in_order(heard[len(FIRST_RUN) + 1]['said'], screens[len(FIRST_RUN) + 1]['told'], 'the instructions')

    def the_end():
        notice = screens[-1]['told']
        heard_in_order(heard[-2]['said'], notice, 'after Q')
        after_q = text_of([said for entry in heard[-2:] for said in entry['said']])
        assert after_q.count('Thank you for taking') == 1, f'the closing notice heard other than once: {after_q!r}'
        assert 'Press any key to return to the shell.' in notice

    check("the title with its warning once the command is typed", title)
    check('each screen of the first run heard whole, in order', every_screen_heard)
    check('every question with its five answers in order', every_question)
    check('each letter of a typed name heard as it is typed', typed_names)
    check("the reports' figures with their symbols said, the verdict before the keys", reports)
    check('a second run from its title', second_run)
    check('the closing notice heard once', the_end)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
